/*
 * Keeps the list of GL functions in a single macro and generates code from it twice: here for the
 * members of Functions, and in Functions::Load for the lookups that fill them. The two therefore
 * cannot drift apart. A caller passes its Loader to Load, checks the result and from then on makes
 * GL calls through the table. BuildProgram takes the same table and turns a pair of shader sources
 * into a linked program, which needs a current GL context as GL calls do.
 */
#pragma once
// The OpenGL ES 3.0 calls the renderer uses, loaded through the window's loader so nothing links
// to a GL library and the same code runs on a phone.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// Looks a GL function up by name (the window layer passes its own loader).
using Loader = void* (*)(const char* name);

// Each entry pairs a pointer type from the GLES3 header with the function's name less its gl
// prefix, and X is the macro applied to the pair. To use another GL function, add a line here;
// neither Functions nor Load needs an edit. The name must match GL's spelling exactly because it
// also becomes the lookup string. The type must be the right one too: Load casts whatever address
// it gets, so a wrong type would compile and go wrong at the call. Every entry is required, since
// one that the loader cannot find makes Load fail.
#define VR_GL_FUNCTIONS(X)                                                                   \
    X(PFNGLGETSTRINGPROC, GetString)                                                         \
    X(PFNGLGETERRORPROC, GetError)                                                           \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                     \
    X(PFNGLVIEWPORTPROC, Viewport)                                                           \
    X(PFNGLSCISSORPROC, Scissor)                                                             \
    X(PFNGLENABLEPROC, Enable)                                                               \
    X(PFNGLDISABLEPROC, Disable)                                                             \
    X(PFNGLCLEARPROC, Clear)                                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                       \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                                     \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                         \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                         \
    X(PFNGLCOLORMASKPROC, ColorMask)                                                         \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                         \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                     \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                 \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                     \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                         \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                       \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                         \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                         \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                         \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                         \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                           \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                       \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                 \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                       \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                       \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                 \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                             \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                     \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                     \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                   \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                 \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                       \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                     \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                               \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                     \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                       \
    X(PFNGLTEXIMAGE3DPROC, TexImage3D)                                                       \
    X(PFNGLTEXSUBIMAGE3DPROC, TexSubImage3D)                                                 \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                 \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                               \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                 \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                     \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                             \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                                       \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                             \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                   \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                                           \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                                     \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                                           \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                             \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                       \
    X(PFNGLFINISHPROC, Finish)

// The pointers are null until Load sets them, so no call may go through the table before that.
// Load works down the list and stops at the first missing function: the entries ahead of it are
// set, and those after it keep what they had. A table whose Load returned false is thus only
// partly filled and must not be used for drawing. The struct holds plain function pointers and
// owns no GL objects, so a copy of it refers to the same functions and there is nothing to release
// when it goes.
struct Functions {
// Turns one entry into a member: (PFNGLFINISHPROC, Finish) becomes PFNGLFINISHPROC Finish =
// nullptr. It is undefined right after use so that the name does not reach files that include this
// header.
#define VR_GL_DECLARE(type, name) type name = nullptr;
    // Members come out in list order, which is also the order of the lookups in Load, so moving an
    // entry can change which function is named when several are missing.
    VR_GL_FUNCTIONS(VR_GL_DECLARE)
#undef VR_GL_DECLARE

    // Fills every entry; on failure names the first missing function.
    bool Load(Loader loader, std::string& error);
};

// Compiles and links a program from GLSL ES 3.00 sources; 0 and the compiler's words on failure.
GLuint BuildProgram(const Functions& f, const char* vertex, const char* fragment, std::string& error);

}  // namespace engine::gl
