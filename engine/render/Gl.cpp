/*
 * Fills the table of GL function pointers by name and builds shader programs through it. Load has
 * to succeed before BuildProgram is called, since the GL calls here go through that table.
 * Failures put their reason in error and return false or 0, with the GL objects made so far
 * deleted.
 */
#include "engine/render/Gl.h"

namespace engine::gl {

bool Functions::Load(Loader loader, std::string& error) {
// The # operator turns the entry's name into text, so CreateShader is looked up as
// "glCreateShader". The return sits inside the macro, so the first missing function ends Load.
#define VR_GL_LOAD(type, name)                                                    \
    name = reinterpret_cast<type>(loader("gl" #name));                           \
    if (!name) {                                                                  \
        error = "the GL function gl" #name " is missing";                         \
        return false;                                                             \
    }
    VR_GL_FUNCTIONS(VR_GL_LOAD)
#undef VR_GL_LOAD
    return true;
}

namespace {

GLuint Compile(const Functions& f, GLenum kind, const char* source, std::string& error) {
    GLuint s = f.CreateShader(kind);
    f.ShaderSource(s, 1, &source, nullptr);
    f.CompileShader(s);
    GLint ok = 0;
    f.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        f.GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        f.DeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint BuildProgram(const Functions& f, const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(f, GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(f, GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        f.DeleteShader(vs);
        return 0;
    }
    GLuint p = f.CreateProgram();
    f.AttachShader(p, vs);
    f.AttachShader(p, fs);
    f.LinkProgram(p);
    // Deleting an attached shader just marks it; GL frees it together with the program, so there
    // is nothing more to track whether or not the link worked.
    f.DeleteShader(vs);
    f.DeleteShader(fs);
    GLint ok = 0;
    f.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        f.GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        f.DeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::gl
