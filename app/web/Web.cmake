# The browser build of the app (included by the top CMakeLists under emscripten): vrgames.js,
# .wasm and .data (the assets and the fonts, preloaded at the paths the desktop reads them
# from) beside index.html in VR_WEB_OUTPUT.
set(VR_WEB_OUTPUT ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page and its files are written")

# The CJK font cut down to the characters the collection shows (tools/subset_font).
set(cjk_font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(cjk_subset ${CMAKE_BINARY_DIR}/fonts/cjk.ttf)
set(cjk_texts ${PROJECT_SOURCE_DIR}/assets/localization.json ${PROJECT_SOURCE_DIR}/assets/fonts.json
              ${PROJECT_SOURCE_DIR}/home/Scenes.cpp)
add_custom_command(OUTPUT ${cjk_subset}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
                   COMMAND ${PROJECT_SOURCE_DIR}/tools/subset_font ${cjk_font} 0 ${cjk_subset} ${cjk_texts}
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/subset_font ${cjk_texts}
                   COMMENT "Cutting the CJK font down to the collection's texts")
add_custom_target(web_fonts DEPENDS ${cjk_subset})

add_executable(vrgames app/web/main.cpp app/web/PageProbe.cpp)
target_link_libraries(vrgames PRIVATE app_lib vr_warnings)
add_dependencies(vrgames web_fonts)
set(latin_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(preloads "--preload-file=${PROJECT_SOURCE_DIR}/assets@${PROJECT_SOURCE_DIR}/assets"
             "--preload-file=${cjk_subset}@${cjk_font}")
foreach(f ${latin_fonts})
  list(APPEND preloads "--preload-file=${f}@${f}")
endforeach()
# The .data file is written by the link: a changed asset links again.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_target_properties(vrgames PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VR_WEB_OUTPUT}
                      LINK_DEPENDS "${cjk_subset};${web_assets};${PROJECT_SOURCE_DIR}/app/web/sdl-js-deps.txt")
target_link_options(vrgames PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2  # WebGL 2 is GL ES 3.0, the renderer's only target
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -lidbfs.js                                   # the store's persistent mount (index.html)
  -sEXPORTED_RUNTIME_METHODS=ccall             # the browser test's questions (PageProbe.h)
  # SDL's browser code calls these without asking for them; a `$` in a flag would not survive
  # the build tool's shell, so they come from a file.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/app/web/sdl-js-deps.txt"
  ${preloads})
add_custom_command(OUTPUT ${VR_WEB_OUTPUT}/index.html
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/app/web/index.html ${VR_WEB_OUTPUT}/index.html
                   DEPENDS ${PROJECT_SOURCE_DIR}/app/web/index.html)
add_custom_target(web_page ALL DEPENDS ${VR_WEB_OUTPUT}/index.html)
