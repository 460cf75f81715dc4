/*
 * Keeps a sorted list of registered drawables and turns it, with trails, particles and UI, into
 * one OpenGL ES 3 picture per frame. Register, Unregister and Changed mostly queue slots; EndFrame
 * steps the effects, then Draw applies the queue, builds one pass per camera or eye, culls each
 * into instance batches and, when GL is attached, calls DrawWithGl. listVersion_ links the stages:
 * an edit to the list raises it, and a view whose version, mask and matrix still match keeps its
 * culled instances and its GL buffer. Without GL the same culling runs and only fills the
 * statistics. GL objects live in Gpu, so a context can be attached or detached while the draw list
 * stays.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/math/MathUtil.h"
#include "engine/object/GameObject.h"
#include "engine/platform/SortInPlace.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// ------------------------------------------------------------------------------------------------
// Shaders

namespace {

// Locations 3 to 8 advance once per instance and must match the pointers DrawPass sets from
// Instance. The two arrays hold 64 entries and UploadMaterials sends kMaterialGroup of them, so
// these sizes belong together. The slot number arrives as a float; adding 0.5 before the cut to
// int rounds it, so 2.9999 still picks material 3.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iMaterial;
uniform mat4 uViewProj;
// The materials of one group: colour, and emission with "unlit" in w. Objects of one mesh share
// a draw whatever their material; each instance names its own.
uniform vec4 uMaterialColor[64];
uniform vec4 uMaterialEmission[64];
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    gl_Position = uViewProj * (m * vec4(aPos, 1.0));
    // The cofactor matrix turns normals as the inverse transpose does, up to a scale, for a
    // fraction of the work. The scale goes here, at full precision: on a widely scaled object
    // (a sea, an island) it would overflow the fragment stage's medium precision.
    mat3 a = mat3(m);
    mat3 cof = mat3(cross(a[1], a[2]), cross(a[2], a[0]), cross(a[0], a[1]));
    vNormal = normalize(cof * aNormal);
    int material = int(iMaterial + 0.5);
    vColor = uMaterialColor[material] * iColor;
    vEmission = uMaterialEmission[material];
}
)";

// Interpolation across a triangle shortens the normal, so it is normalised again here.
// UploadMaterials writes 0 or 1 into the emission's w, and the test at 0.5 tells them apart.
// Emission is added after the lighting, so it shows at full strength even on a face turned away
// from the light.
const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;
void main() {
    vec3 rgb = vColor.rgb;
    if (vEmission.w < 0.5) {
        float d = max(dot(normalize(vNormal), uToLight), 0.0);
        rgb = vColor.rgb * (uAmbient + uLightColor * d);
    }
    oColor = vec4(rgb + vEmission.rgb, vColor.a);
}
)";

// Trails, particles, UI quads, the eye pictures: positions already placed, one colour each. The
// third attribute carries the texture coordinate, the page of the array texture and the mode, so
// quads of every kind and texture share one draw.
const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec4 aUv;
uniform mat4 uMatrix;
out vec4 vColor;
out vec3 vUv;
flat out int vMode;
void main() {
    gl_Position = uMatrix * vec4(aPos, 1.0);
    vColor = aColor;
    vUv = aUv.xyz;
    vMode = int(aUv.w + 0.5);
}
)";

// Modes: 0 colour, 1 alpha from a page, 2 distance field on a page (edge at 0.5), 3 soft round
// dot, 4 colour texture (the eye pictures). The mode is the same for every pixel of a triangle,
// so only textured quads pay for a texture read (a software rasterizer feels every one), and
// the distance field's rate of change is taken where all four pixels of a block agree.
const char* kFlatFragment = R"(#version 300 es
precision mediump float;
precision mediump sampler2DArray;
in vec4 vColor;
in vec3 vUv;
flat in int vMode;
uniform sampler2D uTex;
uniform sampler2DArray uPages;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (vMode == 1) {
        c.a *= texture(uPages, vUv).r;
    } else if (vMode == 2) {
        float d = texture(uPages, vUv).r;
        float w = max(fwidth(d), 0.02);
        c.a *= smoothstep(0.5 - w, 0.5 + w, d);
    } else if (vMode == 3) {
        float r = length(vUv.xy - vec2(0.5)) * 2.0;
        c.a *= 1.0 - smoothstep(0.6, 1.0, r);
    } else if (vMode == 4) {
        c = texture(uTex, vUv.xy) * vColor;
    }
    oColor = c;
}
)";

// The numbers are the ones kFlatFragment compares vMode with, so a new mode or a new order has to
// be made in both places.
enum FlatMode { kSolid = 0, kAlphaPage = 1, kDistancePage = 2, kDot = 3, kPicture = 4 };

// SetFlatAttributes reads uv, layer and mode as one four-float attribute, so these three must stay
// next to each other in this order. DrawWithGl compares whole arrays of these vertices byte by
// byte to find an unchanged picture, so a padding hole would make equal vertices look different.
struct FlatVertex {
    Vec3 pos;
    Color color;
    Vec2 uv;
    float layer = 0.0f;
    float mode = 0.0f;
};

// One object as the GPU reads it: 16 + 4 + 1 floats, 84 bytes. DrawPass takes its stride and
// offsets from this struct, and Cull fills it in draw order so that a batch is a plain range of
// the array.
struct Instance {
    float model[16];
    Color color;
    float material;  // the slot of its material within the batch's group
};

// Takes one side of the view volume from a view-projection matrix. A point is inside when clip w
// plus or minus clip x (or y, z) is not negative, and that sum is row 3 plus or minus the row.
// Dividing by the normal's length makes the result a distance. With w = z and x = x, sign +1 gives
// (1, 0, 1, 0), scaled to about (0.71, 0, 0.71, 0); the point (-3, 0, 1) then lies at about -1.41,
// outside.
Vec4 Plane(const Mat4& m, int row, float sign) {
    const Vec4 r3 = m.Row(3), r = m.Row(row);
    Vec4 p{r3.x + sign * r.x, r3.y + sign * r.y, r3.z + sign * r.z, r3.w + sign * r.w};
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // A degenerate matrix can give a normal of length zero; the plane is then passed on unscaled
    // instead of being divided by zero.
    return len > 0 ? Vec4{p.x / len, p.y / len, p.z / len, p.w / len} : p;
}

// The six planes come in pairs, plus then minus, for x, y and z, with their normals pointing
// inwards. Sees relies on them being scaled to unit length, as it compares their result with a
// radius.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        for (int i = 0; i < 3; ++i) {
            planes[i * 2] = Plane(vp, i, 1.0f);
            planes[i * 2 + 1] = Plane(vp, i, -1.0f);
        }
    }
    // Rejects a sphere only when it lies wholly behind one plane. At radius 0.5 a centre at
    // distance -0.4 is kept and one at -0.6 is dropped. The test errs towards drawing: near a
    // corner a sphere can pass all six planes and still be out of sight.
    bool Sees(Vec3 c, float r) const {
        for (const Vec4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
        return true;
    }
};

// Removes the item if it is there and does nothing otherwise, so a second Unregister does no harm.
// The rest keep their order, which matters for lights_, where the front one lights the scene, and
// for overlays_, which are drawn in list order.
template <class T>
void Drop(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
// Adds the item at the end unless it is already listed, so registering twice neither duplicates it
// nor changes its place.
template <class T>
void Keep(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// Declared ahead because MakeRoom calls it well before its definition.
void StereoMarks(UiDrawList& out, int w, int h, const ViewerIcons& icons);  // the divider, close button and gear

// The columns are the images of the unit axes, so under rotation and scale the longest one is the
// largest stretch. Place uses it to grow a mesh's bounding sphere: a scale of (2, 1, 3) gives 3,
// and a radius of 0.5 becomes 1.5.
float MaxScale(const Mat4& m) {
    auto len = [&](int c) { const Vec4 v = m.Column(c); return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    return std::max({len(0), len(1), len(2)});
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// GL objects

struct Renderer::Gpu {
    // The loaded GL entry points. Calls go through this table, so nothing in this struct can be
    // used before Load has succeeded with a current context.
    gl::Functions f;
    GLuint meshProgram = 0, flatProgram = 0;
    GLint uViewProj = -1, uMaterialColor = -1, uMaterialEmission = -1, uToLight = -1, uLightColor = -1,
          uAmbient = -1;
    GLint uMatrix = -1, uTex = -1, uPages = -1;
    // The GL copy of one mesh, with the index count its draws need. Entries are made on first use
    // by Buffers and stay until Free.
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    std::unordered_map<uint64_t, MeshBuffers> meshes;
    std::vector<GLuint> viewBuffers;  // the instances of each view, uploaded when it is culled anew
    GLuint flatVao = 0, flatVbo = 0;
    // Every UI texture (glyph pages, icons) is a page of one array texture, in its bottom-left
    // corner, so switching textures never splits a draw.
    GLuint pages = 0;
    int pageWidth = 0, pageHeight = 0, pageLayers = 0, maxLayers = 0;
    // Where a texture sits in the array. The id tells a new texture that happens to live at an old
    // address from the one that was there before; a version of ~0 means its pixels have yet to be
    // sent.
    struct Page {
        int layer = 0;
        int id = 0;
        uint64_t version = ~0ull;
    };
    // References into an unordered_map survive later insertions, so lastPage may point into it.
    // The paths in PageOf that erase or clear entries set lastPage anew before they return.
    std::unordered_map<const UiTexture*, Page> pageOf;
    static constexpr int kMinPage = 512;  // a glyph page
    // The next layer to hand out. A layer whose texture was replaced is not given out again until
    // PageOf starts the whole array afresh.
    int pagesUsed = 0;
    int growths = 0;  // times the array was made anew (and every page with it)
    const UiTexture* lastTexture = nullptr;  // quads come in runs of one texture
    Page* lastPage = nullptr;
    // Eye pictures for the stereo view.
    GLuint eyeFbo[2] = {}, eyeColor[2] = {}, eyeDepth[2] = {};
    int eyeWidth = 0, eyeHeight = 0;
    // Each eye has its own vertices and vertex array, while both share one index buffer because
    // the two grids have the same cells.
    GLuint gridVbo[2] = {}, gridIbo = 0, gridVao[2] = {};
    GLsizei gridCount = 0;
    ViewerProfile gridProfile;
    float gridAspect = 0.0f;
    std::string description;

    // The frame's flat vertices: each view's world geometry, then the screen's; one upload.
    std::vector<FlatVertex> flat;
    std::vector<FlatVertex> lastFlat;  // those of the last picture drawn
    int uploads = 0;                   // texture pages sent so far; a new one changes the picture
    // Starts at -1, a value uploads never has, so the first frame after a context is attached is
    // drawn even if its picture key and vertices match the last ones.
    int uploadsAtLastPicture = -1;

    // Finds the mesh's buffers by id or creates them on first use. The contents are sent once and
    // not compared later, which suits a Mesh since it offers no way to change its vertices.
    // Creating one leaves GL_ARRAY_BUFFER bound to the mesh's own vertices, so DrawPass binds the
    // instance buffer again after calling this.
    MeshBuffers& Buffers(const Mesh& mesh) {
        auto it = meshes.find(mesh.id());
        if (it != meshes.end()) return it->second;
        MeshBuffers b;
        f.GenVertexArrays(1, &b.vao);
        f.GenBuffers(1, &b.vbo);
        f.GenBuffers(1, &b.ibo);
        f.BindVertexArray(b.vao);
        f.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
        f.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        f.EnableVertexAttribArray(0);
        f.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        f.EnableVertexAttribArray(1);
        f.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        f.EnableVertexAttribArray(2);
        f.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // The vertex array object records this binding, so it has to happen while b.vao is bound;
        // DrawPass can then draw by binding the vertex array alone.
        f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        f.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        // The instance attributes are switched on here with a step of one per instance, but they
        // get no pointers yet. DrawPass sets those for each batch, because the place of the
        // batch's first instance in the view's buffer differs from draw to draw.
        for (GLuint a = 3; a <= 8; ++a) {
            f.EnableVertexAttribArray(a);
            f.VertexAttribDivisor(a, 1);
        }
        f.BindVertexArray(0);
        b.count = static_cast<GLsizei>(mesh.indices().size());
        return meshes.emplace(mesh.id(), b).first->second;
    }

    // Buffers are numbered like views_, and missing ones are made up to the index asked for. They
    // are only named here; DrawPass fills them.
    GLuint ViewBuffer(std::size_t view) {
        while (viewBuffers.size() <= view) {
            GLuint b = 0;
            f.GenBuffers(1, &b);
            viewBuffers.push_back(b);
        }
        return viewBuffers[view];
    }

    // (Re)makes the array at least this large; every page is uploaded again.
    void GrowPages(int width, int height, int layers) {
        // DrawWithGl watches growths to learn that page sizes changed while it was placing
        // textures. Raising uploads as well makes the next picture count as new, since the texels
        // have moved to another texture.
        ++growths;
        ++uploads;
        if (pages) f.DeleteTextures(1, &pages);
        pageWidth = width;
        pageHeight = height;
        pageLayers = layers;
        f.GenTextures(1, &pages);
        f.BindTexture(GL_TEXTURE_2D_ARRAY, pages);
        // A texture smaller than the page fills only its corner. Zeroes in the rest mean that
        // linear filtering at the border blends with empty texels instead of undefined ones. Four
        // layers of 512 x 512 take 1,048,576 bytes here.
        const std::vector<uint8_t> blank(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                         static_cast<std::size_t>(layers));
        // Rows are tightly packed single bytes. With GL's default alignment of 4, a width that is
        // not a multiple of 4 would be read with each row shifted.
        f.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        f.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, width, height, layers, 0, GL_RED, GL_UNSIGNED_BYTE, blank.data());
        f.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        f.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        f.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The new array is blank, so each known texture is marked as not sent and PageOf uploads
        // it at its next use.
        for (auto& [t, p] : pageOf) p.version = ~0ull;
    }

    // The page holding `t`, uploaded if its pixels changed since.
    Page& PageOf(const UiTexture* t) {
        // The quick way out for a run of quads with one texture. The address alone is not enough:
        // the id catches another texture at the same address, and the version catches changed
        // pixels.
        if (t == lastTexture && lastPage->id == t->id && lastPage->version == t->version) return *lastPage;
        auto it = pageOf.find(t);
        if (it == pageOf.end() || it->second.id != t->id) {
            if (it != pageOf.end()) pageOf.erase(it);
            // The array keeps the larger of its present size and what this texture needs, so one
            // large texture widens the pages for all of them and the array does not shrink again.
            const int w = std::max({pageWidth, t->width, kMinPage}), h = std::max({pageHeight, t->height, kMinPage});
            if (pagesUsed >= maxLayers) {  // full of pages that may be gone: start afresh
                pageOf.clear();
                pagesUsed = 0;
            }
            // Doubling leaves room for later textures, so the costly rebuild stays rare. The first
            // texture gives max(4, 0, 2) = 4 layers; a fifth one, with 4 in use, gives max(4, 4,
            // 10) = 10, capped by maxLayers.
            if (pagesUsed >= pageLayers || w > pageWidth || h > pageHeight)
                GrowPages(w, h, std::min(maxLayers, std::max({4, pageLayers, (pagesUsed + 1) * 2})));
            it = pageOf.emplace(t, Page{pagesUsed++, t->id, ~0ull}).first;
        }
        Page& p = it->second;
        if (p.version != t->version) {
            // Guards the upload against reading past the end of the pixels when a texture's stated
            // size and its data disagree.
            const bool ok = t->width > 0 && t->height > 0 &&
                            t->pixels.size() >= static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height);
            if (ok) {
                f.BindTexture(GL_TEXTURE_2D_ARRAY, pages);
                f.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
                f.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, p.layer, t->width, t->height, 1, GL_RED,
                                GL_UNSIGNED_BYTE, t->pixels.data());
                ++uploads;
            }
            // Noted even when the upload was skipped, so a texture with too few pixels is looked
            // at again only when its version changes or the array is remade, not for each quad.
            p.version = t->version;
        }
        lastTexture = t;
        lastPage = &p;
        return p;
    }

    // A quad of the UI or the world: solid, or from its texture's page in that texture's mode.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, const Rect& uv, const UiTexture* texture) {
        float layer = 0.0f, mode = kSolid, su = 1.0f, sv = 1.0f;
        // Texture coordinates run 0 to 1 over the texture, but the texture covers only part of its
        // page. A texture 256 wide on a page 512 wide gives su = 0.5, so u = 1 becomes 0.5. The
        // page size is read at this moment, which is why the array must have its final size before
        // quads are placed.
        if (texture) {
            const Page& p = PageOf(texture);
            layer = static_cast<float>(p.layer);
            mode = texture->distanceField ? kDistancePage : kAlphaPage;
            su = static_cast<float>(texture->width) / static_cast<float>(pageWidth);
            sv = static_cast<float>(texture->height) / static_cast<float>(pageHeight);
        }
        const float u0 = uv.xMin() * su, u1 = uv.xMax() * su, v0 = uv.yMin() * sv, v1 = uv.yMax() * sv;
        // Two triangles, a-b-c and a-c-d, written out as six vertices. The corners go round the
        // quad from the one with the smallest u and v, so a caller that passes them in another
        // order turns or mirrors the picture.
        flat.insert(flat.end(), {{a, color, {u0, v0}, layer, mode}, {b, color, {u1, v0}, layer, mode},
                                 {c, color, {u1, v1}, layer, mode}, {a, color, {u0, v0}, layer, mode},
                                 {c, color, {u1, v1}, layer, mode}, {d, color, {u0, v1}, layer, mode}});
    }
    // A quad without a texture whose first two corners have one colour and the last two another,
    // which lets a trail fade along its length. The coordinates run 0 to 1 over the quad because
    // kDot measures its radius from (0.5, 0.5).
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca, Color cc, FlatMode mode) {
        const float m = static_cast<float>(mode);
        flat.insert(flat.end(), {{a, ca, {0, 0}, 0, m}, {b, ca, {1, 0}, 0, m}, {c, cc, {1, 1}, 0, m},
                                 {a, ca, {0, 0}, 0, m}, {c, cc, {1, 1}, 0, m}, {d, cc, {0, 1}, 0, m}});
    }

    // Sends the whole frame's vertices at once; the passes and the screen then draw ranges of this
    // one buffer. With nothing to send the old contents stay, and DrawFlat is asked for empty
    // ranges only.
    void UploadFlat() {
        if (flat.empty()) return;
        f.BindBuffer(GL_ARRAY_BUFFER, flatVbo);
        f.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.size() * sizeof(FlatVertex)), flat.data(),
                     GL_STREAM_DRAW);
    }
    // One draw of a range of the uploaded flat vertices.
    bool DrawFlat(const Mat4& matrix, std::size_t first, std::size_t count) {
        // The result tells the caller whether a draw was issued, so empty ranges do not count in
        // the statistics.
        if (count == 0) return false;
        f.UseProgram(flatProgram);
        f.UniformMatrix4fv(uMatrix, 1, GL_FALSE, matrix.Data());
        f.Uniform1i(uTex, 0);
        f.Uniform1i(uPages, 1);
        f.ActiveTexture(GL_TEXTURE1);
        f.BindTexture(GL_TEXTURE_2D_ARRAY, pages);
        // Unit 0 is made active again because the code that binds the eye pictures works on
        // whichever unit is active; left on unit 1, it would bind them away from where uTex reads.
        f.ActiveTexture(GL_TEXTURE0);
        f.BindVertexArray(flatVao);
        f.DrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
        f.BindVertexArray(0);
        return true;
    }

    // Makes both eyes' colour pictures, depth buffers and framebuffers, and remakes them only when
    // the size changes. A non-zero eyeFbo[0] stands for the whole set being there.
    void EnsureEyes(int w, int h) {
        if (w == eyeWidth && h == eyeHeight && eyeFbo[0]) return;
        FreeEyes();
        eyeWidth = w;
        eyeHeight = h;
        f.GenFramebuffers(2, eyeFbo);
        f.GenTextures(2, eyeColor);
        f.GenRenderbuffers(2, eyeDepth);
        for (int i = 0; i < 2; ++i) {
            f.BindTexture(GL_TEXTURE_2D, eyeColor[i]);
            f.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // Trilinear: where the lens pass shrinks the picture (towards the edges) it reads the
            // smaller levels, so thin strokes fade instead of vanishing.
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // Allocates the smaller levels. A texture with a mipmap filter counts as complete only
            // when its levels exist; DrawWithGl refills them after each eye is drawn.
            f.GenerateMipmap(GL_TEXTURE_2D);
            f.BindRenderbuffer(GL_RENDERBUFFER, eyeDepth[i]);
            f.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            f.BindFramebuffer(GL_FRAMEBUFFER, eyeFbo[i]);
            f.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, eyeColor[i], 0);
            f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, eyeDepth[i]);
        }
        f.BindTexture(GL_TEXTURE_2D, 0);  // see the lens pass
        f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Zeroing the names marks the set as absent, so a second call does nothing and EnsureEyes
    // builds new ones even at the same size.
    void FreeEyes() {
        if (!eyeFbo[0]) return;
        f.DeleteFramebuffers(2, eyeFbo);
        f.DeleteTextures(2, eyeColor);
        f.DeleteRenderbuffers(2, eyeDepth);
        for (int i = 0; i < 2; ++i) eyeFbo[i] = eyeColor[i] = eyeDepth[i] = 0;
    }

    // Builds the mesh through which each eye's picture is shown, bent for the lenses. It depends
    // only on the viewer profile and the shape of half the window, so it is rebuilt when either
    // differs from the last build, the profile being compared by its bytes.
    void EnsureGrid(const ViewerProfile& p, float aspect) {
        const bool same = gridVbo[0] && std::memcmp(&p, &gridProfile, sizeof p) == 0 && aspect == gridAspect;
        if (same) return;
        // 24 cells a side make 25 x 25 = 625 vertices, well within 16-bit indices, and 24 x 24 x 6
        // = 3456 indices per eye.
        constexpr int cells = 24;
        if (!gridVbo[0]) {
            f.GenBuffers(2, gridVbo);
            f.GenBuffers(1, &gridIbo);
            f.GenVertexArrays(2, gridVao);
        }
        std::vector<uint16_t> idx;
        for (int r = 0; r < cells; ++r)
            for (int c = 0; c < cells; ++c) {
                // Vertices are taken to lie in rows of cells + 1. For r = 1, c = 2, a is 27 and
                // up, the one in the next row, is 52, so the cell's triangles are 27-28-53 and
                // 27-53-52.
                const auto a = static_cast<uint16_t>(r * (cells + 1) + c);
                const auto up = static_cast<uint16_t>(a + cells + 1);
                idx.insert(idx.end(), {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(up + 1), a,
                                       static_cast<uint16_t>(up + 1), up});
            }
        for (int e = 0; e < 2; ++e) {
            std::vector<FlatVertex> verts;
            for (const DistortionVertex& d : BuildDistortionGrid(p, e == 0 ? Eye::Left : Eye::Right, aspect, cells))
                verts.push_back({{d.position.x, d.position.y, 0.0f}, Color::White(), d.uv, 0.0f, kPicture});
            f.BindVertexArray(gridVao[e]);
            f.BindBuffer(GL_ARRAY_BUFFER, gridVbo[e]);
            f.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(FlatVertex)), verts.data(),
                         GL_STATIC_DRAW);
            SetFlatAttributes();
            // The shared index buffer is bound inside each eye's vertex array, since each one
            // records its own element binding. The second eye sends the same indices again.
            f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIbo);
            f.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                         GL_STATIC_DRAW);
        }
        f.BindVertexArray(0);
        gridCount = static_cast<GLsizei>(idx.size());
        gridProfile = p;
        gridAspect = aspect;
    }

    // Describes FlatVertex to the vertex array bound at the moment, reading from the buffer bound
    // to GL_ARRAY_BUFFER. Both must be bound before the call. Attribute 2 takes four floats from
    // uv on, which reaches across into layer and mode.
    void SetFlatAttributes() {
        const auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
        f.EnableVertexAttribArray(0);
        f.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, pos)));
        f.EnableVertexAttribArray(1);
        f.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, color)));
        f.EnableVertexAttribArray(2);
        f.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
    }

    // Deletes the GL objects and needs their context to be current. Program and buffer names are
    // not reset here, so the Gpu is meant to be dropped right after, as DetachGl and the failing
    // path of AttachGl do.
    void Free() {
        for (auto& [id, b] : meshes) {
            f.DeleteVertexArrays(1, &b.vao);
            f.DeleteBuffers(1, &b.vbo);
            f.DeleteBuffers(1, &b.ibo);
        }
        meshes.clear();
        if (pages) f.DeleteTextures(1, &pages);
        pageOf.clear();
        FreeEyes();
        if (gridVbo[0]) {
            f.DeleteBuffers(2, gridVbo);
            f.DeleteBuffers(1, &gridIbo);
            f.DeleteVertexArrays(2, gridVao);
        }
        if (!viewBuffers.empty()) f.DeleteBuffers(static_cast<GLsizei>(viewBuffers.size()), viewBuffers.data());
        f.DeleteBuffers(1, &flatVbo);
        f.DeleteVertexArrays(1, &flatVao);
        f.DeleteProgram(meshProgram);
        f.DeleteProgram(flatProgram);
    }
};

// ------------------------------------------------------------------------------------------------

struct Renderer::Item {
    // Slots are reused but not removed, so an index held by order_, changed_, a view or the
    // drawable itself stays within items_. The other fields are what Place last read from the
    // source, and culling works from these copies without asking the object.
    Drawable* source = nullptr;  // null: a free slot
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    // The sort key, held by value so that a material or mesh just dropped can still be found.
    bool blended = false;
    uint64_t materialId = 0, meshId = 0, serial = 0;
    uint32_t materialSlot = 0;  // while listed; its group is part of the key
    Mat4 model;
    // The bounding sphere in world space, worked out once in Place so that culling many views does
    // not repeat it.
    Vec3 center;
    float radius = 0.0f;
    Color color = Color::White();
    int layer = 0;
    bool listed = false;    // in the sorted order
    bool queued = false;    // in changed_
    uint64_t seenBy = 0;    // one bit per view of the last frame that drew it
};

// What one view saw last time, with the inputs that decided it. The result holds as long as the
// matrix, the mask and listVersion are unchanged; a camera that stands still over a still scene
// then costs neither culling nor an upload.
struct Renderer::ViewCache {
    // One instanced draw: a range of `instances` that share a mesh, a material group and blending.
    // The mesh pointer is used only in frames where the list version still matches.
    struct Batch {
        const Mesh* mesh;
        uint32_t group;  // of material slots
        bool blended;
        std::size_t start, count;
    };
    Mat4 viewProjection;
    uint32_t cullingMask = 0;
    uint64_t listVersion = ~0ull;  // ~0: cull again
    std::vector<uint32_t> visible;  // slots, in draw order
    std::vector<Instance> instances;
    std::vector<Batch> batches;
    bool uploaded = false;  // the view's GL buffer holds `instances`
};

// One drawing of the scene into a rectangle, in pixels, of a framebuffer, where 0 is the window.
// `cache` is an index into views_, not a reference, because views_ can grow while passes are being
// culled. The flat and over ranges count vertices in Gpu::flat and are filled by GatherWorld.
struct Renderer::Pass {
    View view;
    int x = 0, y = 0, w = 0, h = 0;
    bool clearColor = false, clearDepth = false;
    Color clear;
    unsigned framebuffer = 0;
    std::size_t cache = 0;
    std::size_t flatFirst = 0, flatCount = 0;  // drawn with the depth test
    std::size_t overFirst = 0, overCount = 0;  // drawn over the scene
};

namespace {
constexpr std::size_t kViewBits = 64;
// Views from number 63 on share the top bit, as a shift by 64 or more is undefined. View 2 gives
// 4; view 70 gives the same bit as view 63.
uint64_t ViewBit(std::size_t view) { return 1ull << std::min(view, kViewBits - 1); }
// A colour with alpha below 1 blends even when the material is not marked transparent.
// CheckBlending asks this anew each frame, so both fields may be edited directly on a material.
bool Blended(const Material& m) { return m.transparent || m.color.a < 1.0f; }
}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() {
    // Without a current context the GL objects go with it; DetachGl is the tidy way out.
    gpu_.reset();
}

// Sets everything up in a local Gpu and hands it to gpu_ only at the end, so a failure leaves the
// renderer as it was, with the reason in `error`. The GL context has to be current for the whole
// call.
bool Renderer::AttachGl(gl::Loader loader, std::string& error) {
    auto g = std::make_unique<Gpu>();
    if (!g->f.Load(loader, error)) return false;
    g->meshProgram = gl::BuildProgram(g->f, kMeshVertex, kMeshFragment, error);
    if (!g->meshProgram) return false;
    g->flatProgram = gl::BuildProgram(g->f, kFlatVertex, kFlatFragment, error);
    if (!g->flatProgram) return false;
    auto& f = g->f;
    g->uViewProj = f.GetUniformLocation(g->meshProgram, "uViewProj");
    g->uMaterialColor = f.GetUniformLocation(g->meshProgram, "uMaterialColor");
    g->uMaterialEmission = f.GetUniformLocation(g->meshProgram, "uMaterialEmission");
    g->uToLight = f.GetUniformLocation(g->meshProgram, "uToLight");
    g->uLightColor = f.GetUniformLocation(g->meshProgram, "uLightColor");
    g->uAmbient = f.GetUniformLocation(g->meshProgram, "uAmbient");
    g->uMatrix = f.GetUniformLocation(g->flatProgram, "uMatrix");
    g->uTex = f.GetUniformLocation(g->flatProgram, "uTex");
    g->uPages = f.GetUniformLocation(g->flatProgram, "uPages");
    // The two samplers differ in kind, so they must never share a unit.
    f.UseProgram(g->flatProgram);
    f.Uniform1i(g->uTex, 0);
    f.Uniform1i(g->uPages, 1);
    f.UseProgram(0);
    GLint layers = 0;
    f.GetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &layers);
    // Keeps the count between 1 and 64 whatever the driver reports; an answer of 2048 gives 64. It
    // limits how many texture pages may exist before PageOf starts over.
    g->maxLayers = std::clamp(layers, 1, 64);
    f.GenVertexArrays(1, &g->flatVao);
    f.GenBuffers(1, &g->flatVbo);
    // The flat layout is recorded once in flatVao against flatVbo. UploadFlat later replaces the
    // buffer's contents but not its name, so the recorded pointers stay good.
    f.BindVertexArray(g->flatVao);
    f.BindBuffer(GL_ARRAY_BUFFER, g->flatVbo);
    g->SetFlatAttributes();
    f.BindVertexArray(0);
    auto str = [&](GLenum e) {
        const GLubyte* s = f.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    g->description = str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
    // GL calls do not report failure by themselves; this one check catches an error left by any of
    // the set-up calls above.
    if (GLenum e = f.GetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        g->Free();
        return false;
    }
    gpu_ = std::move(g);
    // The culled instances on the CPU are still right, but the new context's buffers are empty, so
    // each view has to send its instances again.
    for (ViewCache& c : views_) c.uploaded = false;
    return true;
}

// Call it while the context is current, because it deletes GL objects. Registered drawables and
// culled views stay, so frames go on being counted without GL and a later AttachGl can resume.
void Renderer::DetachGl() {
    if (!gpu_) return;
    gpu_->Free();
    gpu_.reset();
    for (ViewCache& c : views_) c.uploaded = false;
}

std::string Renderer::glDescription() const { return gpu_ ? gpu_->description : std::string("no GL"); }

void Renderer::Register(Camera* c) { Keep(cameras_, c); }
// A stereo camera that goes away is forgotten here, so Draw falls back to the first camera by
// depth instead of using a dead pointer.
void Renderer::Unregister(Camera* c) {
    Drop(cameras_, c);
    if (stereoCamera_ == c) stereoCamera_ = nullptr;
}
// Only the light at the front is used for drawing, so the order of registration decides which one
// lights the scene, and removing it passes the role to the next.
void Renderer::Register(Light* l) { Keep(lights_, l); }
void Renderer::Unregister(Light* l) { Drop(lights_, l); }

// --- The draw list ------------------------------------------------------------------------------

void Renderer::Register(Drawable* d) {
    // Adding a drawable this renderer already has is ignored, which keeps it to one slot and one
    // watcher entry.
    if (d->renderer_ == this) return;
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(items_.size());
        items_.emplace_back();
    }
    Item& it = items_[slot];
    const bool queued = it.queued;  // a freed slot may still wait in changed_
    it = Item{};
    it.queued = queued;
    it.source = d;
    it.serial = d->serial();
    d->renderer_ = this;
    d->slot_ = static_cast<int>(slot);
    d->transform().AddWatcher(*d);
    // These are looked at in each frame by UpdateItems, without waiting for a change notice.
    if (d->placedEveryFrame()) everyFrame_.push_back(slot);
    // The object enters the sorted list only when UpdateItems places it, by which time its mesh,
    // material and transform may have been set.
    Changed(static_cast<int>(slot));
}

void Renderer::Unregister(Drawable* d) {
    if (d->renderer_ != this) return;
    const auto slot = static_cast<uint32_t>(d->slot_);
    Item& it = items_[slot];
    // Unlist finds the slot by the key stored in the item, so this works even if the drawable's
    // mesh or material has already been dropped.
    if (it.listed) {
        Unlist(slot);
        ++listVersion_;
    }
    // A null source marks the slot as free. If it still waits in changed_, UpdateItems sees the
    // null and passes over it, and DrawnInView leaves it out in the same way.
    it.source = nullptr;
    it.seenBy = 0;
    freeSlots_.push_back(slot);
    std::erase(everyFrame_, slot);
    d->transform().RemoveWatcher(*d);
    d->renderer_ = nullptr;
    d->slot_ = -1;
}

// Queues a slot at most once, however often the object changes in a frame; the real work waits for
// UpdateItems. Moving an object ten times between frames costs one Place.
void Renderer::Changed(int slot) {
    Item& it = items_[static_cast<std::size_t>(slot)];
    if (it.queued) return;
    it.queued = true;
    changed_.push_back(static_cast<uint32_t>(slot));
}

// A drawable that is not registered has slot -1 and counts as not drawn.
bool Renderer::WasDrawn(int slot) const { return slot >= 0 && items_[static_cast<std::size_t>(slot)].seenBy != 0; }

// The draw order. It must be a strict order in which no two slots are equal, since Unlist searches
// for one exact slot; the serial at the end settles ties between objects with the same mesh and
// material. Putting the material group before the mesh keeps objects that can share a draw next to
// each other.
bool Renderer::Before(uint32_t a, uint32_t b) const {
    const Item &x = items_[a], &y = items_[b];
    if (x.blended != y.blended) return y.blended;  // solid first, then blended
    // Materials share a uniform upload by group, so the group is what counts here. With groups of
    // 64, slots 3 and 60 both fall in group 0 and slot 70 in group 1.
    const uint32_t gx = x.materialSlot / kMaterialGroup, gy = y.materialSlot / kMaterialGroup;
    if (gx != gy) return gx < gy;
    if (x.meshId != y.meshId) return x.meshId < y.meshId;  // one draw per mesh of a group
    if (x.materialId != y.materialId) return x.materialId < y.materialId;
    return x.serial < y.serial;
}

// Finds the slot of a material in use, or else claims the first unused one, or adds one at the
// end. `free` starts at the size, meaning none found yet. The search goes on past an unused slot
// because the material may still sit further along. A new slot has no users; List counts the
// first.
uint32_t Renderer::MaterialSlotFor(const Material& m) {
    uint32_t free = static_cast<uint32_t>(materialSlots_.size());
    for (uint32_t i = 0; i < materialSlots_.size(); ++i) {
        if (materialSlots_[i].users > 0 && materialSlots_[i].id == m.id()) return i;
        if (materialSlots_[i].users == 0 && free == materialSlots_.size()) free = i;
    }
    if (free == materialSlots_.size()) materialSlots_.emplace_back();
    materialSlots_[free] = {m.id(), &m, 0};
    return free;
}

// Puts an item into the sorted order. Its mesh id, material, serial and blending must already be
// set, and the material slot has to be found before the search because its group is part of the
// key.
void Renderer::List(uint32_t slot) {
    Item& it = items_[slot];
    it.materialSlot = MaterialSlotFor(*it.material);
    ++materialSlots_[it.materialSlot].users;
    auto at = std::upper_bound(order_.begin(), order_.end(), slot, [this](uint32_t a, uint32_t b) { return Before(a, b); });
    order_.insert(at, slot);
    it.listed = true;
    runsStale_ = true;
}

// Takes an item out by a binary search with the same key it went in with. The key fields must
// therefore still hold their old values, so Place calls this before it writes new ones.
void Renderer::Unlist(uint32_t slot) {
    auto at = std::lower_bound(order_.begin(), order_.end(), slot, [this](uint32_t a, uint32_t b) { return Before(a, b); });
    if (at != order_.end() && *at == slot) order_.erase(at);
    Item& it = items_[slot];
    --materialSlots_[it.materialSlot].users;  // at none the slot is free for another material
    it.listed = false;
    runsStale_ = true;
}

// Reads the drawable's present state into its item and moves it in the list if its key changed.
// When the drawable has nothing to place it leaves the list but keeps its slot, and a later change
// can bring it back.
void Renderer::Place(uint32_t slot) {
    Item& it = items_[slot];
    DrawPlace p;
    if (!it.source->Place(p)) {
        if (it.listed) {
            Unlist(slot);
            ++listVersion_;
        }
        return;
    }
    const int layer = it.source->gameObject().layer();
    const bool blended = Blended(*p.material);
    // The ids are compared as well as the pointers, because a new mesh or material can be created
    // at the address of one that was freed.
    const bool rekey = !it.listed || p.mesh != it.mesh || p.material != it.material || blended != it.blended ||
                       p.mesh->id() != it.meshId || p.material->id() != it.materialId;
    // When nothing differs the version is left alone, so the views keep their culled lists. This
    // is what lets drawables that are placed each frame stand still at little cost.
    if (!rekey && std::memcmp(p.model.Data(), it.model.Data(), sizeof(float) * 16) == 0 && p.color == it.color &&
        layer == it.layer)
        return;
    // Must come before the fields below are overwritten, or the search would look in the wrong
    // place. The same item goes back in under its new key after they are set.
    if (rekey && it.listed) Unlist(slot);
    it.mesh = p.mesh;
    it.material = p.material;
    it.blended = blended;
    it.meshId = p.mesh->id();
    it.materialId = p.material->id();
    it.model = p.model;
    it.center = p.model.MultiplyPoint(p.mesh->boundsCenter());
    it.radius = p.mesh->boundsRadius() * MaxScale(p.model);
    it.color = p.color;
    it.layer = layer;
    if (rekey) List(slot);
    ++listVersion_;
}

// A material that turns see-through (or solid) moves its objects to the other end of the list.
void Renderer::CheckBlending() {
    // A run is a stretch of neighbours in order_ with one material. Testing runs instead of items
    // means that a thousand objects with one material, if they lie together, need a single check
    // per frame.
    if (runsStale_) {
        runs_.clear();
        for (uint32_t s : order_)
            if (runs_.empty() || runs_.back().material != items_[s].material)
                runs_.push_back({items_[s].material, items_[s].blended});
        runsStale_ = false;
    }
    bool flipped = false;
    for (const Run& r : runs_) flipped = flipped || Blended(*r.material) != r.blended;
    if (!flipped) return;
    // The flags are part of the sort key, so all of them are brought up to date before the sort. A
    // sort is enough because the same items stay listed and only their order differs.
    for (uint32_t s : order_) items_[s].blended = Blended(*items_[s].material);
    std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) { return Before(a, b); });
    runsStale_ = true;
    ++listVersion_;
    // Builds the runs for the new order. The flags now agree with the materials, so this second
    // call finds nothing flipped and returns.
    CheckBlending();
}

// Brings the list up to date before any view is culled. `queued` is cleared for freed slots too,
// so whoever gets the slot next can be queued again. Blending is checked last, as the items placed
// here may have added materials.
void Renderer::UpdateItems() {
    for (uint32_t s : everyFrame_) Changed(static_cast<int>(s));
    for (uint32_t s : changed_) {
        items_[s].queued = false;
        if (items_[s].source) Place(s);
    }
    changed_.clear();
    CheckBlending();
}

// Counts what the scene holds and reserves memory for it now, so that the lists need not grow in
// the middle of play. The cast gives null for other component types, and the comparison adds 0 or
// 1.
void Renderer::SceneActivated(Runtime& rt, int) {
    std::size_t drawables = 0, trails = 0, particles = 0;
    rt.VisitObjects([&](const GameObject& o) {
        for (const auto& c : o.components()) {
            drawables += As<const Drawable>(c.get()) != nullptr;
            trails += As<const TrailRenderer>(c.get()) != nullptr;
            particles += As<const ParticleSystem>(c.get()) != nullptr;
        }
    });
    MakeRoom(drawables);
    // A few more than the scene holds: a game may give an object a trail after the scene starts.
    trails_.reserve(trails + 16);
    particles_.reserve(particles + 16);
    // Cameras and lights that come on in play (a garage's cameras, a lamp) find room too.
    for (std::vector<Camera*>* v : {&cameras_, &orderedCameras_}) v->reserve(v->size() + 16);
    lights_.reserve(lights_.size() + 16);
}

// Raises capacities only; apart from views_, which gets at least eight entries, no list changes
// its contents. Going beyond the given count later still works, as the vectors then grow by
// themselves.
void Renderer::MakeRoom(std::size_t drawables) {
    for (std::vector<uint32_t>* v : {&freeSlots_, &order_, &changed_, &everyFrame_})
        if (v->capacity() < drawables) v->reserve(drawables);
    if (items_.capacity() < drawables) items_.reserve(drawables);
    if (runs_.capacity() < drawables) runs_.reserve(drawables);
    if (materialSlots_.capacity() < drawables) materialSlots_.reserve(drawables);
    if (pieces_.capacity() < 256) pieces_.reserve(256);  // panels and texts in the world
    // The views and passes of a stereo frame (two eyes and the screen) wait too: the viewer may
    // start in play.
    constexpr std::size_t kViews = 8;  // more than a stereo frame with the lens pass ever culls
    if (views_.size() < kViews) views_.resize(kViews);
    passes_.reserve(kViews);
    stats_.viewDrawCalls.reserve(kViews);
    screenLists_.reserve(16);
    StereoMarks(stereoMarks_, 2, 1, icons_);  // laid once for their room
    stereoMarks_.Clear();
    // The worst case for a view: each object is in sight and needs a batch of its own.
    for (ViewCache& c : views_) {
        c.visible.reserve(drawables);
        c.instances.reserve(drawables);
        c.batches.reserve(drawables);
    }
}

// Views are numbered by the order of calls within a frame, so a camera finds its own last result
// as long as the passes come in the same order. A different order gives correct results but culls
// again. The returned reference lasts only until a later call enlarges views_.
Renderer::ViewCache& Renderer::Cull(const View& v) {
    const std::size_t index = viewCount_++;
    if (views_.size() <= index) {
        views_.resize(index + 1);
        MakeRoom(items_.capacity());  // a new view keeps room for the whole list too
    }
    ViewCache& c = views_[index];
    // Nothing this view depends on has changed, so its lists, its seen bits and perhaps its
    // uploaded buffer are all still right.
    if (c.listVersion == listVersion_ && c.cullingMask == v.cullingMask &&
        std::memcmp(c.viewProjection.Data(), v.viewProjection.Data(), sizeof(float) * 16) == 0)
        return c;
    const uint64_t bit = ViewBit(index);
    // Takes back this view's bit from what it saw before, so an object that has left the view no
    // longer counts as drawn by it. Bits of other views stay.
    for (uint32_t s : c.visible) items_[s].seenBy &= ~bit;
    c.visible.clear();
    c.instances.clear();
    c.batches.clear();
    const Frustum frustum(v.viewProjection);
    for (uint32_t s : order_) {
        Item& it = items_[s];
        // The layer test comes first because it is cheaper than six plane distances.
        if (!((v.cullingMask >> it.layer) & 1u) || !frustum.Sees(it.center, it.radius)) continue;
        it.seenBy |= bit;
        c.visible.push_back(s);
        const uint32_t group = it.materialSlot / kMaterialGroup;
        // order_ puts objects that can share a draw side by side, so comparing with the last batch
        // is enough. Five cubes followed by one sphere, all in one group, give the batches (start
        // 0, count 5) and (start 5, count 1).
        if (c.batches.empty() || c.batches.back().mesh != it.mesh || c.batches.back().group != group ||
            c.batches.back().blended != it.blended)
            c.batches.push_back({it.mesh, group, it.blended, c.instances.size(), 0});
        Instance in;
        std::memcpy(in.model, it.model.Data(), sizeof in.model);
        in.color = it.color;
        in.material = static_cast<float>(it.materialSlot % kMaterialGroup);
        c.instances.push_back(in);
        ++c.batches.back().count;
    }
    c.viewProjection = v.viewProjection;
    c.cullingMask = v.cullingMask;
    c.listVersion = listVersion_;
    c.uploaded = false;
    return c;
}

// Reports the last frame's result for one of its views; an index beyond the views that frame had
// gives an empty list. Mesh and material are passed on as the item's raw pointers, so the answer
// is best used at once.
std::vector<DrawnObject> Renderer::DrawnInView(std::size_t index) const {
    std::vector<DrawnObject> out;
    if (index >= lastViewCount_) return out;
    for (uint32_t s : views_[index].visible) {
        const Item& it = items_[s];
        if (it.source) out.push_back({it.source, it.material, it.mesh, it.model});  // not gone since
    }
    return out;
}

void Renderer::Register(TrailRenderer* t) { Keep(trails_, t); }
void Renderer::Unregister(TrailRenderer* t) { Drop(trails_, t); }
void Renderer::Register(ParticleSystem* p) { Keep(particles_, p); }
void Renderer::Unregister(ParticleSystem* p) { Drop(particles_, p); }

void Renderer::AddOverlay(const UiDrawList* list) { Keep(overlays_, list); }
void Renderer::RemoveOverlay(const UiDrawList* list) { Drop(overlays_, list); }

// Sorts a copy by depth so that cameras_ keeps its order of registration. Cameras with a higher
// depth draw later and so over earlier ones. The result is a member that the next call overwrites.
const std::vector<Camera*>& Renderer::CamerasInOrder() const {
    orderedCameras_ = cameras_;
    SortInPlace(orderedCameras_, [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return orderedCameras_;
}

// A null camera is allowed: Draw then takes the one with the lowest depth.
void Renderer::StartStereo(const ViewerProfile& profile, Camera* camera) {
    profile_ = profile;
    stereoCamera_ = camera;
    stereo_ = true;
}

void Renderer::StopStereo() {
    stereo_ = false;
    stereoCamera_ = nullptr;
}

// The top-left corner, in pixels with y going up. The side is 9% of the shorter edge but at least
// 32. For 1920 x 1080 that is 97.2, rounded to 97, with a margin of 29, so the rect starts at (29,
// 954). BeginFrame tests touches against the same rect that StereoMarks draws.
Rect Renderer::CloseButtonRect(int w, int h) {
    const float s = std::max(32.0f, std::round(static_cast<float>(std::min(w, h)) * 0.09f));
    const float m = std::round(s * 0.3f);
    return {m, static_cast<float>(h) - m - s, s, s};
}

// The close button mirrored to the right edge: for a width of 1920 its x is 1920 - 29 - 97 = 1794.
Rect Renderer::SettingsButtonRect(int w, int h) {
    Rect r = CloseButtonRect(w, h);
    r.x = static_cast<float>(w) - r.x - r.width;
    return r;
}

bool Renderer::OverButton(Vec2 p, int w, int h) const {
    return stereo_ && (CloseButtonRect(w, h).Contains(p) || SettingsButtonRect(w, h).Contains(p));
}

// The two pressed flags last for one frame, since they are cleared here before the touches are
// read. Only a touch that began in this frame counts, so a finger sliding onto a button does not
// press it.
void Renderer::BeginFrame(Runtime& rt) {
    closePressed_ = settingsPressed_ = false;
    if (!stereo_) return;
    const int w = rt.screen().width(), h = rt.screen().height();
    for (const Touch& t : rt.input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        if (CloseButtonRect(w, h).Contains(t.position)) closePressed_ = true;
        if (SettingsButtonRect(w, h).Contains(t.position)) settingsPressed_ = true;
    }
    // A press on the close button is not also a tap that starts the viewer again on release.
    if (closePressed_ || settingsPressed_) rt.input().ClaimTouch();
}

// The effects move before Draw, so the picture shows this frame's particles and trail points. The
// draw count is passed on after it, because Draw resets the statistics and fills them again.
void Renderer::EndFrame(Runtime& rt) {
    const float dt = rt.time().deltaTime;
    const double now = rt.time().time;
    for (ParticleSystem* p : particles_) p->Advance(dt);
    for (TrailRenderer* t : trails_) t->Sample(now);
    Draw(rt);
    // The one place the frame record learns the draw count.
    rt.NoteDrawCallsPerEye(stats_.drawCallsPerEye);
}

// The eye offset is in the camera's own axes, so the two eyes stay side by side however the head
// is turned. The view matrix is built with unit scale, which keeps a scaled camera object from
// scaling the world. `right` and `up` are kept for the particles, which face the viewer.
Renderer::View Renderer::MakeView(const Camera& cam, Vec3 eyeOffset, float fov, float aspect) const {
    View v;
    const Quat rot = cam.transform().rotation();
    v.eye = cam.transform().position() + rot * eyeOffset;
    v.right = rot * Vec3::Right();
    v.up = rot * Vec3::Up();
    v.view = Inverse(Mat4::TRS(v.eye, rot, Vec3::One()));
    v.projection = Mat4::Perspective(fov, aspect, cam.nearClip(), cam.farClip());
    v.viewProjection = v.projection * v.view;
    v.cullingMask = cam.cullingMask();
    return v;
}

void Renderer::Draw(Runtime& rt) {
    std::vector<int> viewCalls = std::move(stats_.viewDrawCalls);  // keeps its room from frame to frame
    viewCalls.clear();
    stats_ = RenderStats{};
    stats_.viewDrawCalls = std::move(viewCalls);
    viewCount_ = 0;
    // Changes go into the list before any view is culled, so all views of the frame see the same
    // state.
    UpdateItems();
    // A window with no size yet is taken as one pixel, so the aspect ratios below do not divide by
    // zero.
    const int w = std::max(1, rt.screen().width()), h = std::max(1, rt.screen().height());

    // The views of this frame, each culled (or kept from the last frame).
    passes_.clear();
    const std::vector<Camera*>& cams = CamerasInOrder();
    // In stereo without any camera this is null and neither branch below adds a pass; the frame
    // then holds only the screen's lists.
    Camera* stereoCam = stereo_ ? (stereoCamera_ ? stereoCamera_ : (cams.empty() ? nullptr : cams.front())) : nullptr;
    const int halfW = std::max(1, w / 2);
    if (stereoCam) {
        const float aspect = static_cast<float>(halfW) / static_cast<float>(h);
        // With GL each eye is drawn into a picture of its own, larger than its half of the window.
        const float scale = gpu_ ? EyePictureScale(profile_, aspect) : 1.0f;
        // At 1920 x 1080 half the window is 960 x 1080; a scale of 1.2 makes each eye's picture
        // 1152 x 1296. Both sides grow alike, so the aspect stays that of the half window.
        const int eyeW = static_cast<int>(std::lround(static_cast<float>(halfW) * scale));
        const int eyeH = static_cast<int>(std::lround(static_cast<float>(h) * scale));
        // Each eye moves half the distance from the middle: a separation of 0.064 puts them at
        // -0.032 and +0.032.
        const float sep = profile_.eyeSeparation * 0.5f;
        const bool clearColor = stereoCam->clearMode() == ClearMode::Color;
        for (int e = 0; e < 2; ++e) {
            Pass p;
            p.view = MakeView(*stereoCam, {e == 0 ? -sep : sep, 0, 0}, profile_.fieldOfView, aspect);
            // With GL each eye has its own picture; a camera that keeps what is behind it still
            // needs a defined one.
            p.x = gpu_ ? 0 : e * halfW;
            p.w = gpu_ ? eyeW : halfW;
            p.h = gpu_ ? eyeH : h;
            p.clearColor = gpu_ ? true : clearColor;
            p.clearDepth = true;
            p.clear = clearColor ? stereoCam->clearColor() : Color::Black();
            passes_.push_back(p);
        }
    } else if (!stereo_) {
        for (Camera* c : cams) {
            const Camera::PixelRect r = c->pixelViewport(w, h);
            // A camera whose viewport has no pixels gets no pass, so it is neither culled nor
            // counted.
            if (r.width <= 0 || r.height <= 0) continue;
            Pass p;
            p.view = MakeView(*c, Vec3::Zero(), c->fieldOfView(), c->aspect(w, h));
            p.x = r.x;
            p.y = r.y;
            p.w = r.width;
            p.h = r.height;
            p.clearColor = c->clearMode() == ClearMode::Color;
            p.clearDepth = c->clearMode() != ClearMode::Nothing;
            p.clear = c->clearColor();
            passes_.push_back(p);
        }
    }
    for (Pass& p : passes_) {
        // Taken before Cull raises viewCount_, so it is the index of the cache that Cull is about
        // to use.
        p.cache = viewCount_;
        const ViewCache& c = Cull(p.view);
        stats_.objectsDrawn += static_cast<int>(c.visible.size());
    }
    // Views the last frame had and this one has not drew nothing now.
    for (std::size_t i = viewCount_; i < lastViewCount_; ++i) {
        for (uint32_t s : views_[i].visible) items_[s].seenBy &= ~ViewBit(i);
        views_[i].visible.clear();
        views_[i].listVersion = ~0ull;
    }
    lastViewCount_ = viewCount_;

    CollectScreenLists(rt, w, h);
    if (const UiFrameSource* ui = rt.FindSubsystem<UiFrameSource>())
        for (const WorldQuad& q : ui->uiFrame().worldQuads) stats_.uiQuads += q.color.a > 0.0f ? 1 : 0;
    for (const UiDrawList* l : screenLists_)
        for (const UiQuad& q : l->quads) stats_.uiQuads += OnScreen(q, w, h) ? 1 : 0;

    // Without GL the batches stand in for draw calls, so the mesh part of the statistics can be
    // read without a window. Trails, particles and UI add no draws here.
    if (!gpu_) {
        for (const Pass& p : passes_) {
            const int calls = static_cast<int>(views_[p.cache].batches.size());
            stats_.drawCalls += calls;
            stats_.viewDrawCalls.push_back(calls);
        }
    } else {
        DrawWithGl(rt, w, h, stereoCam != nullptr);
    }
    // The cost of the busiest view, plus what comes once on top. Two eyes with 12 and 14 draws,
    // one screen draw and one lens draw per eye give 14 + 1 + 1 = 16.
    for (int calls : stats_.viewDrawCalls) stats_.drawCallsPerEye = std::max(stats_.drawCallsPerEye, calls);
    stats_.drawCallsPerEye += stats_.screenDrawCalls + (stereoCam && gpu_ ? 1 : 0);
}

// True for a quad with some opacity and size that overlaps the window. Touching the edge from
// outside is not enough: a quad whose right side is at x = 0 is left out. Draw's count and the
// quads sent to GL both use this test.
bool Renderer::OnScreen(const UiQuad& q, int w, int h) {
    return q.color.a > 0.0f && q.rect.width > 0.0f && q.rect.height > 0.0f && q.rect.xMax() > 0.0f &&
           q.rect.yMax() > 0.0f && q.rect.x < static_cast<float>(w) && q.rect.y < static_cast<float>(h);
}

void Renderer::DrawWithGl(Runtime& rt, int w, int h, bool stereo) {
    Gpu& g = *gpu_;
    auto& f = g.f;
    const UiFrame* ui = nullptr;
    if (const UiFrameSource* source = rt.FindSubsystem<UiFrameSource>()) ui = &source->uiFrame();
    // Every texture of the frame gets its page first: an array that grows takes every page anew,
    // so no quad may be placed before the array has its size for this frame.
    for (int growths = -1; growths != g.growths;) {
        growths = g.growths;
        if (ui)
            for (const WorldQuad& q : ui->worldQuads)
                if (q.texture) g.PageOf(q.texture);
        for (const UiDrawList* l : screenLists_)
            for (const UiQuad& q : l->quads)
                if (q.texture) g.PageOf(q.texture);
    }
    // Every flat vertex of the frame, then one upload.
    g.flat.clear();
    for (Pass& p : passes_) {
        GatherWorld(rt, p);
    }
    const std::size_t screenFirst = g.flat.size();
    for (const UiDrawList* l : screenLists_)
        for (const UiQuad& q : l->quads) {
            if (!OnScreen(q, w, h)) continue;
            const Rect& r = q.rect;
            g.Quad({r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMin(), r.yMax(), 0},
                   q.color, q.uv, q.texture);
        }
    const std::size_t screenCount = g.flat.size() - screenFirst;

    // Built after GatherWorld because the key holds the vertex ranges which that step fills in.
    PictureKey(pictureKey_, w, h, stereo);
    // The frame may be skipped only if all the inputs match: no redraw was asked for, no page was
    // sent, and the key and the flat vertices are equal byte for byte. The sizes are compared
    // first so that memcmp stays within both arrays.
    const bool same = !redraw_ && g.uploads == g.uploadsAtLastPicture && pictureKey_ == lastPictureKey_ &&
                      g.flat.size() == g.lastFlat.size() &&
                      (g.flat.empty() ||
                       std::memcmp(g.flat.data(), g.lastFlat.data(), g.flat.size() * sizeof(FlatVertex)) == 0);
    if (same) {
        // The window still shows this picture: nothing to draw, nothing to swap.
        drewPicture_ = false;
        // The window still shows a picture that took these draws, so the statistics repeat its
        // numbers instead of falling to zero.
        stats_.drawCalls = lastDrawnStats_.drawCalls;
        stats_.screenDrawCalls = lastDrawnStats_.screenDrawCalls;
        stats_.viewDrawCalls.assign(lastDrawnStats_.viewDrawCalls.begin(), lastDrawnStats_.viewDrawCalls.end());
        return;
    }
    drewPicture_ = true;
    redraw_ = false;
    g.uploadsAtLastPicture = g.uploads;
    // Swapping keeps both buffers' memory for the next frame; PictureKey clears the old key before
    // filling it.
    lastPictureKey_.swap(pictureKey_);
    g.UploadFlat();

    f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    f.Viewport(0, 0, w, h);
    // A clear obeys the scissor, the colour mask and the depth mask, so all three are opened
    // first. The whole window turns black, which covers any part that no camera's viewport
    // reaches.
    f.Disable(GL_SCISSOR_TEST);
    f.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    f.DepthMask(GL_TRUE);
    f.ClearColor(0, 0, 0, 1);
    f.ClearDepthf(1.0f);
    f.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (stereo) {
        const int halfW = std::max(1, w / 2);
        g.EnsureEyes(passes_[0].w, passes_[0].h);
        g.EnsureGrid(profile_, static_cast<float>(halfW) / static_cast<float>(h));
        // Set only now because EnsureEyes may just have made new framebuffers. In stereo there are
        // exactly two passes, left then right, matching eyeFbo.
        for (std::size_t e = 0; e < passes_.size(); ++e) passes_[e].framebuffer = g.eyeFbo[e];
    }
    for (const Pass& p : passes_) DrawPass(p);
    if (stereo) {
        // The smaller levels still hold older content after the eyes are drawn. They are refilled
        // here, before the lens pass samples them.
        for (const GLuint picture : g.eyeColor) {
            f.BindTexture(GL_TEXTURE_2D, picture);
            f.GenerateMipmap(GL_TEXTURE_2D);
        }
    }

    if (stereo) {
        const int halfW = std::max(1, w / 2);
        f.BindFramebuffer(GL_FRAMEBUFFER, 0);
        f.Disable(GL_DEPTH_TEST);
        f.Disable(GL_BLEND);
        f.UseProgram(g.flatProgram);
        // The grid's positions are already in clip space, so they pass through unchanged. The
        // viewport places each eye's grid in its half of the window.
        f.UniformMatrix4fv(g.uMatrix, 1, GL_FALSE, Mat4::Identity().Data());
        f.ActiveTexture(GL_TEXTURE0);
        for (int e = 0; e < 2; ++e) {
            f.Viewport(e * halfW, 0, halfW, h);
            f.BindTexture(GL_TEXTURE_2D, g.eyeColor[e]);
            f.BindVertexArray(g.gridVao[e]);
            f.DrawElements(GL_TRIANGLES, g.gridCount, GL_UNSIGNED_SHORT, nullptr);
            ++stats_.drawCalls;
        }
        // An eye's picture left bound where the flat shader samples would be read while that eye
        // draws into it next frame: a feedback loop, whose draws WebGL refuses (the eye's text
        // and UI went missing in a browser).
        f.BindTexture(GL_TEXTURE_2D, 0);
        f.BindVertexArray(0);
        f.Viewport(0, 0, w, h);
    }

    // The screen's lists in their order, over everything.
    f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    f.Viewport(0, 0, w, h);
    f.Disable(GL_DEPTH_TEST);
    f.Enable(GL_BLEND);
    f.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel with the origin at the bottom left, as in the quads' rects. All the
    // lists go out in one draw, and their order in the buffer decides what covers what.
    if (g.DrawFlat(Mat4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1, 1), screenFirst, screenCount)) {
        ++stats_.drawCalls;
        ++stats_.screenDrawCalls;
    }
    f.Disable(GL_BLEND);
    // The vertices just drawn become the ones to compare with next time, without a copy; the older
    // array's memory serves the next frame.
    g.lastFlat.swap(g.flat);
    lastDrawnStats_.drawCalls = stats_.drawCalls;
    lastDrawnStats_.screenDrawCalls = stats_.screenDrawCalls;
    lastDrawnStats_.viewDrawCalls.assign(stats_.viewDrawCalls.begin(), stats_.viewDrawCalls.end());
}

namespace {
// Adds the value's raw bytes. It suits plain values whose equal states have equal bytes; a type
// that owns memory would put its pointers into the key instead of its contents.
template <class T>
void Append(std::vector<unsigned char>& key, const T& value) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof value);
}
}  // namespace

// Gathers what decides the picture apart from the flat vertices and texture pages, which
// DrawWithGl compares itself. Anything new that affects drawing has to be added here too, or a
// change in it alone would leave the old picture on the window.
void Renderer::PictureKey(std::vector<unsigned char>& key, int w, int h, bool stereo) const {
    key.clear();
    Append(key, w);
    Append(key, h);
    Append(key, stereo);
    if (stereo) Append(key, profile_);
    // Only the front light is used in DrawPass, so only it counts here. Without one nothing is
    // added and the key gets shorter, so adding or removing the last light shows as a change.
    if (!lights_.empty()) {
        const Light& l = *lights_.front();
        Append(key, l.direction());
        Append(key, l.color);
        Append(key, l.intensity);
        Append(key, l.ambient);
    }
    for (const Pass& p : passes_) {
        Append(key, p.x);
        Append(key, p.y);
        Append(key, p.w);
        Append(key, p.h);
        Append(key, p.clearColor);
        Append(key, p.clearDepth);
        Append(key, p.clear);
        Append(key, p.view.viewProjection);
        Append(key, p.flatFirst);
        Append(key, p.flatCount);
        Append(key, p.overFirst);
        Append(key, p.overCount);
        // The instances come with the list's version; a material's look may change by itself.
        Append(key, views_[p.cache].listVersion);
    }
    // A run for each stretch of one material covers the listed materials, in or out of view.
    // Editing one that no camera sees redraws too.
    for (const Run& r : runs_) {
        Append(key, r.material->color);
        Append(key, r.material->emission);
        Append(key, r.material->unlit);
    }
}

// Trails, particles and UI placed in the world, as this view sees them.
void Renderer::GatherWorld(Runtime& rt, Pass& pass) {
    Gpu& g = *gpu_;
    const View& v = pass.view;
    pass.flatFirst = g.flat.size();
    const double now = rt.time().time;
    for (const TrailRenderer* t : trails_) {
        if (!((v.cullingMask >> t->gameObject().layer()) & 1u)) continue;
        const auto& pts = t->points();
        // A ribbon needs a segment, so a trail with a single point draws nothing.
        if (pts.size() < 2) continue;
        // The lower bound avoids a division by zero when the trail's time is 0.
        const float life = std::max(1e-4f, t->time);
        // Half the ribbon's width at a point, across both the trail's direction and the line to
        // the eye, so the strip turns its flat side to the viewer. The direction runs from the
        // neighbour before to the one after; segments that meet at a point thus get the same edge
        // and leave no gap. From width 0.2 to 0, age 0.5 gives 0.1, so 0.05 to each side.
        auto side = [&](std::size_t i) {
            const Vec3 a = pts[i > 0 ? i - 1 : i].position, b = pts[i + 1 < pts.size() ? i + 1 : i].position;
            const Vec3 s = Cross(b - a, v.eye - pts[i].position).Normalized();
            const float age = Clamp01(static_cast<float>(now - pts[i].born) / life);
            return std::pair{s * (LerpUnclamped(t->startWidth, t->endWidth, age) * 0.5f), age};
        };
        // Points run oldest first; the newest sits at the object.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            auto [sa, agea] = side(i);
            auto [sb, ageb] = side(i + 1);
            Color ca = t->color, cb = t->color;
            ca.a *= 1.0f - agea;
            cb.a *= 1.0f - ageb;
            const Vec3 pa = pts[i].position, pb = pts[i + 1].position;
            g.Quad(pa - sa, pa + sa, pb + sb, pb - sb, ca, cb, kSolid);
        }
    }
    for (const ParticleSystem* ps : particles_) {
        if (!((v.cullingMask >> ps->gameObject().layer()) & 1u) || ps->particles().empty()) continue;
        const Color base = ps->material ? ps->material->color : Color::White();
        // Half the size along the view's own axes: the corners below lie at plus and minus these,
        // which makes a square of the full size facing the viewer.
        const Vec3 r = v.right * (ps->size * 0.5f), u = v.up * (ps->size * 0.5f);
        for (const ParticleSystem::Particle& p : ps->particles()) {
            // The system's colour tints the material's, and alpha falls in a straight line with
            // age: at age 0.25 of a lifetime of 1 it is 0.75 of the full value. The lower bound on
            // the lifetime avoids a division by zero.
            Color c{base.r * ps->color.r, base.g * ps->color.g, base.b * ps->color.b,
                    base.a * ps->color.a * (1.0f - Clamp01(p.age / std::max(1e-4f, ps->lifetime)))};
            g.Quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, c, c, kDot);
        }
    }
    // Panels and texts placed in the world draw far to near, each whole (the quads of one model),
    // so a nearer panel covers a farther text: they write no depth. Those over the scene come last.
    pieces_.clear();
    const UiFrameSource* ui = rt.FindSubsystem<UiFrameSource>();
    const std::vector<WorldQuad>* quads = ui ? &ui->uiFrame().worldQuads : nullptr;
    if (quads)
        for (std::size_t i = 0; i < quads->size(); ++i) {
            const WorldQuad& q = (*quads)[i];
            // Neighbouring quads with the same model matrix and the same layer over the scene form
            // one piece, so the letters of a text stay in their order. Comparing with the piece's
            // first quad is enough, as all its quads share that matrix.
            if (!pieces_.empty()) {
                const WorldQuad& last = (*quads)[pieces_.back().first];
                if (last.overScene == q.overScene &&
                    std::memcmp(last.model.Data(), q.model.Data(), sizeof(float) * 16) == 0) {
                    ++pieces_.back().count;
                    continue;
                }
            }
            // The distance is measured to the model's origin, one value for the whole piece.
            pieces_.push_back({i, 1, Distance(v.eye, q.model.MultiplyPoint({})), q.overScene});
        }
    // Pieces with the depth test come first, then those over the scene; within each kind the
    // farther one goes first.
    SortInPlace(pieces_, [](const FlatPiece& a, const FlatPiece& b) {
        return a.over != b.over ? b.over : a.distance > b.distance;
    });
    bool over = false;
    for (const FlatPiece& piece : pieces_) {
        // The first piece over the scene ends the depth-tested range and opens the other. This
        // works as a single cut because the sort put all such pieces at the end.
        if (piece.over && !over) {
            over = true;
            pass.flatCount = g.flat.size() - pass.flatFirst;
            pass.overFirst = g.flat.size();
        }
        for (std::size_t i = piece.first; i < piece.first + piece.count; ++i) {
            const WorldQuad& q = (*quads)[i];
            if (!((v.cullingMask >> q.layer) & 1u) || q.color.a <= 0.0f) continue;
            auto corner = [&](float x, float y) { return q.model.MultiplyPoint({x, y, 0.0f}); };
            // The rect's bottom-left corner samples (uv.x, uv.y): textures go up row 0 first.
            g.Quad(corner(q.rect.xMin(), q.rect.yMin()), corner(q.rect.xMax(), q.rect.yMin()),
                   corner(q.rect.xMax(), q.rect.yMax()), corner(q.rect.xMin(), q.rect.yMax()), q.color, q.uv,
                   q.texture);
        }
    }
    // With no piece over the scene the first range is closed here, and the second comes out empty.
    if (!over) {
        pass.flatCount = g.flat.size() - pass.flatFirst;
        pass.overFirst = g.flat.size();
    }
    pass.overCount = g.flat.size() - pass.overFirst;
}

// Fills the mesh shader's two arrays with one group of material slots. The mesh program must be in
// use, because glUniform acts on the current program. Unused entries stay zero, and no listed
// object points to them.
void Renderer::UploadMaterials(uint32_t group) {
    Gpu& g = *gpu_;
    std::array<float, 4 * kMaterialGroup> colors{}, emissions{};
    const std::size_t first = static_cast<std::size_t>(group) * kMaterialGroup;
    for (std::size_t i = 0; i < kMaterialGroup && first + i < materialSlots_.size(); ++i) {
        const MaterialSlot& slot = materialSlots_[first + i];
        if (slot.users == 0) continue;  // its material may be gone
        const Material& m = *slot.material;
        std::memcpy(&colors[4 * i], &m.color, sizeof(float) * 4);
        emissions[4 * i] = m.emission.r;
        emissions[4 * i + 1] = m.emission.g;
        emissions[4 * i + 2] = m.emission.b;
        emissions[4 * i + 3] = m.unlit ? 1.0f : 0.0f;
    }
    g.f.Uniform4fv(g.uMaterialColor, static_cast<GLsizei>(kMaterialGroup), colors.data());
    g.f.Uniform4fv(g.uMaterialEmission, static_cast<GLsizei>(kMaterialGroup), emissions.data());
}

// Draws one view: the clear, the instanced meshes, then its flat geometry. It sets the depth,
// blend and scissor state it depends on, and turns blending and the scissor off at the end.
void Renderer::DrawPass(const Pass& p) {
    Gpu& g = *gpu_;
    auto& f = g.f;
    ViewCache& c = views_[p.cache];
    const View& v = p.view;
    const int before = stats_.drawCalls;
    f.BindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
    f.Viewport(p.x, p.y, p.w, p.h);
    // A clear ignores the viewport, so the scissor confines it to this camera's rectangle; without
    // it a small inset camera would wipe the whole window.
    f.Scissor(p.x, p.y, p.w, p.h);
    f.Enable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (p.clearColor) {
        f.ClearColor(p.clear.r, p.clear.g, p.clear.b, p.clear.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (p.clearDepth) mask |= GL_DEPTH_BUFFER_BIT;
    if (mask) {
        // Depth is cleared only while depth writes are on.
        f.DepthMask(GL_TRUE);
        f.Clear(mask);
    }
    f.Enable(GL_DEPTH_TEST);
    f.DepthFunc(GL_LEQUAL);
    f.Disable(GL_BLEND);
    f.DepthMask(GL_TRUE);

    // The light: the first live one, or a soft default from above and behind the viewer.
    Vec3 toLight = Vec3{-0.3f, 0.8f, -0.5f}.Normalized();
    Color lightColor{0.9f, 0.9f, 0.85f}, ambient{0.3f, 0.3f, 0.35f};
    if (!lights_.empty()) {
        const Light* l = lights_.front();
        // The light's direction is the way it shines, while the shader wants the way towards it,
        // so it is turned round.
        toLight = l->direction() * -1.0f;
        lightColor = Color(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity);
        ambient = l->ambient;
    }

    if (!c.batches.empty()) {
        f.UseProgram(g.meshProgram);
        f.UniformMatrix4fv(g.uViewProj, 1, GL_FALSE, v.viewProjection.Data());
        f.Uniform3f(g.uToLight, toLight.x, toLight.y, toLight.z);
        f.Uniform3f(g.uLightColor, lightColor.r, lightColor.g, lightColor.b);
        f.Uniform3f(g.uAmbient, ambient.r, ambient.g, ambient.b);
        const GLuint buffer = g.ViewBuffer(p.cache);
        f.BindBuffer(GL_ARRAY_BUFFER, buffer);
        if (!c.uploaded) {  // a view that stood still keeps last frame's instances
            f.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.instances.size() * sizeof(Instance)),
                         c.instances.data(), GL_DYNAMIC_DRAW);
            c.uploaded = true;
        }
        bool blending = false;
        // No batch has this group number, so the first batch sends its materials. After that a
        // group is sent once for each stretch of batches that use it.
        uint32_t group = ~0u;
        for (const ViewCache::Batch& b : c.batches) {
            if (b.group != group) {
                group = b.group;
                UploadMaterials(group);
            }
            // Solid batches come before blended ones in the sort order, so blending is switched on
            // once and can stay on until the batches are done.
            if (b.blended && !blending) {
                f.Enable(GL_BLEND);
                f.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                blending = true;
            }
            Gpu::MeshBuffers& mb = g.Buffers(*b.mesh);
            f.BindVertexArray(mb.vao);
            // An attribute pointer takes the buffer bound at the time of the call, and Buffers may
            // just have bound a new mesh's vertices in its place.
            f.BindBuffer(GL_ARRAY_BUFFER, buffer);
            const auto stride = static_cast<GLsizei>(sizeof(Instance));
            // The pointers start at the batch's first instance, so instance 0 of the draw is the
            // right one. With 84 bytes each, a batch starting at 5 begins at byte 420.
            const std::size_t base = b.start * sizeof(Instance);
            // A matrix takes four attributes, one per column of 16 bytes: k = 2 feeds location 5
            // from base + 32.
            for (GLuint k = 0; k < 4; ++k)
                f.VertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + k * 4 * sizeof(float)));
            f.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
            f.VertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(Instance, material)));
            f.DrawElementsInstanced(GL_TRIANGLES, mb.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
            ++stats_.drawCalls;
        }
        f.BindVertexArray(0);
    }

    // Blended, camera-facing and world-text geometry: no depth writes, drawn after the solids.
    f.Enable(GL_BLEND);
    f.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f.DepthMask(GL_FALSE);
    if (g.DrawFlat(v.viewProjection, p.flatFirst, p.flatCount)) ++stats_.drawCalls;
    // World UI marked as over the scene is drawn without the depth test, so walls in front do not
    // hide it. Depth writes stay off, as for the range before.
    f.Disable(GL_DEPTH_TEST);
    if (g.DrawFlat(v.viewProjection, p.overFirst, p.overCount)) ++stats_.drawCalls;
    f.Enable(GL_DEPTH_TEST);
    f.DepthMask(GL_TRUE);
    f.Disable(GL_BLEND);
    f.Disable(GL_SCISSOR_TEST);
    stats_.viewDrawCalls.push_back(stats_.drawCalls - before);
}

namespace {

// The stereo view's own marks: the centre line, and the two buttons on dark backings.
void StereoMarks(UiDrawList& out, int w, int h, const ViewerIcons& icons) {
    const Color mark{1, 1, 1, 0.9f};
    const float cx = static_cast<float>(w) * 0.5f;
    // Two short strokes, 2 pixels wide, at the bottom and the top of the middle line, each 12% of
    // the height. At 1080 they are 129.6 high and the upper one starts at 950.4, which leaves the
    // middle free.
    out.quads.push_back({Rect(cx - 1.0f, 0.0f, 2.0f, static_cast<float>(h) * 0.12f), {}, mark, nullptr});
    out.quads.push_back({Rect(cx - 1.0f, static_cast<float>(h) * 0.88f, 2.0f, static_cast<float>(h) * 0.12f), {}, mark, nullptr});
    const Rect close = Renderer::CloseButtonRect(w, h);
    const Rect gear = Renderer::SettingsButtonRect(w, h);
    const Color backing{0, 0, 0, 0.45f};
    // The backings go in before the icons, since later quads cover earlier ones. The icon quads
    // keep a pointer to the icons' texture, so `icons` must outlive the list.
    out.quads.push_back({close, {}, backing, nullptr});
    out.quads.push_back({gear, {}, backing, nullptr});
    out.quads.push_back({close, icons.close, mark, &icons.texture});
    out.quads.push_back({gear, icons.gear, mark, &icons.texture});
}

}  // namespace

void Renderer::CollectScreenLists(Runtime& rt, int w, int h) {
    // The order in this list is the order on the window: canvases by their sort order, then the
    // stereo marks, then the overlays on top. It holds pointers into the UI's frame and is rebuilt
    // in each Draw, so it is not to be used across frames.
    std::vector<const UiDrawList*>& lists = screenLists_;
    lists.clear();
    if (const UiFrameSource* ui = rt.FindSubsystem<UiFrameSource>())
        for (const UiDrawList& l : ui->uiFrame().canvases) lists.push_back(&l);
    SortInPlace(lists, [](const UiDrawList* a, const UiDrawList* b) { return a->sortOrder < b->sortOrder; });
    UiDrawList& marks = stereoMarks_;
    marks.Clear();
    if (stereo_) {
        StereoMarks(marks, w, h, icons_);
        lists.push_back(&marks);
    }
    lists.insert(lists.end(), overlays_.begin(), overlays_.end());
}

// Reads the window's picture from its lower-left corner, four bytes per pixel with the bottom row
// first; 100 x 50 gives 20,000 bytes. Without GL, or with a size that is not positive, the result
// is empty.
std::vector<uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> out;
    if (!gpu_ || width <= 0 || height <= 0) return out;
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    gpu_->f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gpu_->f.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gpu_->f.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

}  // namespace engine
