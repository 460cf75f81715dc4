#pragma once
// Whether the app may start threads of its own. A phone's browser gives a page no shared memory
// unless it is served cross-origin isolated, so the browser build runs everything on the main
// thread: the places that would start a thread do their work there instead.
namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace engine
