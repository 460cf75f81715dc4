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

const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    gl_Position = uViewProj * (m * vec4(aPos, 1.0));
    // The cofactor matrix turns normals as the inverse transpose does, up to a scale that the
    // fragment stage normalises away, for a fraction of the work.
    mat3 a = mat3(m);
    mat3 cof = mat3(cross(a[1], a[2]), cross(a[2], a[0]), cross(a[0], a[1]));
    vNormal = cof * aNormal;
    vColor = iColor;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 oColor;
void main() {
    vec4 base = uColor * vColor;
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        float d = max(dot(normalize(vNormal), uToLight), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * d);
    }
    oColor = vec4(rgb + uEmission, base.a);
}
)";

// Trails, particles, UI quads, the eye pictures: positions already placed, one colour each.
const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uMatrix;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uMatrix * vec4(aPos, 1.0);
    vColor = aColor;
    vUv = aUv;
}
)";

// Modes: 0 colour, 1 alpha from a one-channel texture, 2 distance field (edge at 0.5),
// 3 soft round dot, 4 colour texture (the eye pictures).
const char* kFlatFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
uniform int uMode;
uniform sampler2D uTex;
out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) {
        c.a *= texture(uTex, vUv).r;
    } else if (uMode == 2) {
        float d = texture(uTex, vUv).r;
        float w = max(fwidth(d), 0.02);
        c.a *= smoothstep(0.5 - w, 0.5 + w, d);
    } else if (uMode == 3) {
        float r = length(vUv - vec2(0.5)) * 2.0;
        c.a *= 1.0 - smoothstep(0.6, 1.0, r);
    } else if (uMode == 4) {
        c = texture(uTex, vUv) * vColor;
    }
    oColor = c;
}
)";

struct FlatVertex {
    Vec3 pos;
    Color color;
    Vec2 uv;
};

struct Instance {
    float model[16];
    Color color;
};

Vec4 Plane(const Mat4& m, int row, float sign) {
    const Vec4 r3 = m.Row(3), r = m.Row(row);
    Vec4 p{r3.x + sign * r.x, r3.y + sign * r.y, r3.z + sign * r.z, r3.w + sign * r.w};
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return len > 0 ? Vec4{p.x / len, p.y / len, p.z / len, p.w / len} : p;
}

struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp) {
        for (int i = 0; i < 3; ++i) {
            planes[i * 2] = Plane(vp, i, 1.0f);
            planes[i * 2 + 1] = Plane(vp, i, -1.0f);
        }
    }
    bool Sees(Vec3 c, float r) const {
        for (const Vec4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
        return true;
    }
};

template <class T>
void Drop(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
template <class T>
void Keep(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

float MaxScale(const Mat4& m) {
    auto len = [&](int c) { const Vec4 v = m.Column(c); return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    return std::max({len(0), len(1), len(2)});
}

const std::shared_ptr<Material>& SpriteMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Unlit(Color::White(), "Sprite");
        mat->transparent = true;
        return mat;
    }();
    return m;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// GL objects

struct Renderer::Gpu {
    gl::Functions f;
    GLuint meshProgram = 0, flatProgram = 0;
    GLint uViewProj = -1, uColor = -1, uEmission = -1, uUnlit = -1, uToLight = -1, uLightColor = -1,
          uAmbient = -1;
    GLint uMatrix = -1, uMode = -1, uTex = -1;
    struct MeshBuffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        std::weak_ptr<Mesh> source;
    };
    std::unordered_map<uint64_t, MeshBuffers> meshes;
    GLuint instanceBuffer = 0;
    GLuint flatVao = 0, flatVbo = 0;
    struct Texture {
        GLuint id = 0;
        uint64_t version = ~0ull;
    };
    std::unordered_map<const UiTexture*, Texture> textures;
    // Eye pictures for the stereo view.
    GLuint eyeFbo[2] = {}, eyeColor[2] = {}, eyeDepth[2] = {};
    int eyeWidth = 0, eyeHeight = 0;
    GLuint gridVbo[2] = {}, gridIbo = 0, gridVao[2] = {};
    GLsizei gridCount = 0;
    ViewerProfile gridProfile;
    float gridAspect = 0.0f;
    std::string description;
    int* drawCalls = nullptr;

    // Mode and texture of the flat vertices gathered so far.
    std::vector<FlatVertex> flat;
    int flatMode = 0;
    GLuint flatTexture = 0;

    MeshBuffers& Buffers(const std::shared_ptr<Mesh>& mesh) {
        auto it = meshes.find(mesh->id());
        if (it != meshes.end()) return it->second;
        MeshBuffers b;
        b.source = mesh;
        f.GenVertexArrays(1, &b.vao);
        f.GenBuffers(1, &b.vbo);
        f.GenBuffers(1, &b.ibo);
        f.BindVertexArray(b.vao);
        f.BindBuffer(GL_ARRAY_BUFFER, b.vbo);
        f.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(MeshVertex)),
                     mesh->vertices().data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        f.EnableVertexAttribArray(0);
        f.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        f.EnableVertexAttribArray(1);
        f.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        f.EnableVertexAttribArray(2);
        f.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        f.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(uint32_t)),
                     mesh->indices().data(), GL_STATIC_DRAW);
        for (GLuint a = 3; a <= 7; ++a) {
            f.EnableVertexAttribArray(a);
            f.VertexAttribDivisor(a, 1);
        }
        f.BindVertexArray(0);
        b.count = static_cast<GLsizei>(mesh->indices().size());
        return meshes.emplace(mesh->id(), b).first->second;
    }

    GLuint TextureOf(const UiTexture* t) {
        Texture& tex = textures[t];
        if (!tex.id) f.GenTextures(1, &tex.id);
        if (tex.version != t->version) {
            f.BindTexture(GL_TEXTURE_2D, tex.id);
            f.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const bool ok = t->width > 0 && t->height > 0 &&
                            t->pixels.size() >= static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height);
            const uint8_t blank = 0;
            f.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, ok ? t->width : 1, ok ? t->height : 1, 0, GL_RED, GL_UNSIGNED_BYTE,
                         ok ? t->pixels.data() : &blank);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            tex.version = t->version;
        }
        return tex.id;
    }

    // Flat geometry goes out in as few draws as the changes of mode and texture allow.
    void BeginFlat(const Mat4& matrix) {
        flat.clear();
        f.UseProgram(flatProgram);
        f.UniformMatrix4fv(uMatrix, 1, GL_FALSE, matrix.Data());
        f.Uniform1i(uTex, 0);
    }
    void FlatState(int mode, GLuint texture) {
        if (mode == flatMode && texture == flatTexture) return;
        FlushFlat();
        flatMode = mode;
        flatTexture = texture;
    }
    void FlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color ca, Color cb, Color cc, Color cd, Vec2 ua, Vec2 ub, Vec2 uc,
                  Vec2 ud) {
        flat.insert(flat.end(), {{a, ca, ua}, {b, cb, ub}, {c, cc, uc}, {a, ca, ua}, {c, cc, uc}, {d, cd, ud}});
    }
    void FlushFlat() {
        if (flat.empty()) return;
        f.Uniform1i(uMode, flatMode);
        f.ActiveTexture(GL_TEXTURE0);
        f.BindTexture(GL_TEXTURE_2D, flatTexture);
        f.BindVertexArray(flatVao);
        f.BindBuffer(GL_ARRAY_BUFFER, flatVbo);
        f.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flat.size() * sizeof(FlatVertex)), flat.data(),
                     GL_STREAM_DRAW);
        f.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(flat.size()));
        ++*drawCalls;
        flat.clear();
    }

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
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            f.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            f.BindRenderbuffer(GL_RENDERBUFFER, eyeDepth[i]);
            f.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            f.BindFramebuffer(GL_FRAMEBUFFER, eyeFbo[i]);
            f.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, eyeColor[i], 0);
            f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, eyeDepth[i]);
        }
        f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    void FreeEyes() {
        if (!eyeFbo[0]) return;
        f.DeleteFramebuffers(2, eyeFbo);
        f.DeleteTextures(2, eyeColor);
        f.DeleteRenderbuffers(2, eyeDepth);
        for (int i = 0; i < 2; ++i) eyeFbo[i] = eyeColor[i] = eyeDepth[i] = 0;
    }

    void EnsureGrid(const ViewerProfile& p, float aspect) {
        const bool same = gridVbo[0] && std::memcmp(&p, &gridProfile, sizeof p) == 0 && aspect == gridAspect;
        if (same) return;
        constexpr int cells = 24;
        if (!gridVbo[0]) {
            f.GenBuffers(2, gridVbo);
            f.GenBuffers(1, &gridIbo);
            f.GenVertexArrays(2, gridVao);
        }
        std::vector<uint16_t> idx;
        for (int r = 0; r < cells; ++r)
            for (int c = 0; c < cells; ++c) {
                const auto a = static_cast<uint16_t>(r * (cells + 1) + c);
                const auto up = static_cast<uint16_t>(a + cells + 1);
                idx.insert(idx.end(), {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(up + 1), a,
                                       static_cast<uint16_t>(up + 1), up});
            }
        for (int e = 0; e < 2; ++e) {
            std::vector<FlatVertex> verts;
            for (const DistortionVertex& d : BuildDistortionGrid(p, e == 0 ? Eye::Left : Eye::Right, aspect, cells))
                verts.push_back({{d.position.x, d.position.y, 0.0f}, Color::White(), d.uv});
            f.BindVertexArray(gridVao[e]);
            f.BindBuffer(GL_ARRAY_BUFFER, gridVbo[e]);
            f.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(FlatVertex)), verts.data(),
                         GL_STATIC_DRAW);
            SetFlatAttributes();
            f.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIbo);
            f.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                         GL_STATIC_DRAW);
        }
        f.BindVertexArray(0);
        gridCount = static_cast<GLsizei>(idx.size());
        gridProfile = p;
        gridAspect = aspect;
    }

    void SetFlatAttributes() {
        const auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
        f.EnableVertexAttribArray(0);
        f.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, pos)));
        f.EnableVertexAttribArray(1);
        f.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, color)));
        f.EnableVertexAttribArray(2);
        f.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
    }

    void Free() {
        for (auto& [id, b] : meshes) {
            f.DeleteVertexArrays(1, &b.vao);
            f.DeleteBuffers(1, &b.vbo);
            f.DeleteBuffers(1, &b.ibo);
        }
        meshes.clear();
        for (auto& [t, tex] : textures) f.DeleteTextures(1, &tex.id);
        textures.clear();
        FreeEyes();
        if (gridVbo[0]) {
            f.DeleteBuffers(2, gridVbo);
            f.DeleteBuffers(1, &gridIbo);
            f.DeleteVertexArrays(2, gridVao);
        }
        f.DeleteBuffers(1, &instanceBuffer);
        f.DeleteBuffers(1, &flatVbo);
        f.DeleteVertexArrays(1, &flatVao);
        f.DeleteProgram(meshProgram);
        f.DeleteProgram(flatProgram);
    }
};

// ------------------------------------------------------------------------------------------------

struct Renderer::Item {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::shared_ptr<Mesh> meshRef;
    Mat4 model;
    Vec3 center;
    float radius = 0.0f;
    Color color = Color::White();
    int layer = 0;
    bool* drawn = nullptr;
};

Renderer::Renderer() = default;
Renderer::~Renderer() {
    // Without a current context the GL objects go with it; DetachGl is the tidy way out.
    gpu_.reset();
}

bool Renderer::AttachGl(gl::Loader loader, std::string& error) {
    auto g = std::make_unique<Gpu>();
    if (!g->f.Load(loader, error)) return false;
    g->meshProgram = gl::BuildProgram(g->f, kMeshVertex, kMeshFragment, error);
    if (!g->meshProgram) return false;
    g->flatProgram = gl::BuildProgram(g->f, kFlatVertex, kFlatFragment, error);
    if (!g->flatProgram) return false;
    auto& f = g->f;
    g->uViewProj = f.GetUniformLocation(g->meshProgram, "uViewProj");
    g->uColor = f.GetUniformLocation(g->meshProgram, "uColor");
    g->uEmission = f.GetUniformLocation(g->meshProgram, "uEmission");
    g->uUnlit = f.GetUniformLocation(g->meshProgram, "uUnlit");
    g->uToLight = f.GetUniformLocation(g->meshProgram, "uToLight");
    g->uLightColor = f.GetUniformLocation(g->meshProgram, "uLightColor");
    g->uAmbient = f.GetUniformLocation(g->meshProgram, "uAmbient");
    g->uMatrix = f.GetUniformLocation(g->flatProgram, "uMatrix");
    g->uMode = f.GetUniformLocation(g->flatProgram, "uMode");
    g->uTex = f.GetUniformLocation(g->flatProgram, "uTex");
    f.GenBuffers(1, &g->instanceBuffer);
    f.GenVertexArrays(1, &g->flatVao);
    f.GenBuffers(1, &g->flatVbo);
    f.BindVertexArray(g->flatVao);
    f.BindBuffer(GL_ARRAY_BUFFER, g->flatVbo);
    g->SetFlatAttributes();
    f.BindVertexArray(0);
    auto str = [&](GLenum e) {
        const GLubyte* s = f.GetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    g->description = str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
    if (GLenum e = f.GetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        g->Free();
        return false;
    }
    g->drawCalls = &stats_.drawCalls;
    gpu_ = std::move(g);
    return true;
}

void Renderer::DetachGl() {
    if (!gpu_) return;
    gpu_->Free();
    gpu_.reset();
}

std::string Renderer::glDescription() const { return gpu_ ? gpu_->description : std::string("no GL"); }

void Renderer::Register(Camera* c) { Keep(cameras_, c); }
void Renderer::Unregister(Camera* c) {
    Drop(cameras_, c);
    if (stereoCamera_ == c) stereoCamera_ = nullptr;
}
void Renderer::Register(Light* l) { Keep(lights_, l); }
void Renderer::Unregister(Light* l) { Drop(lights_, l); }
void Renderer::Register(MeshRenderer* m) { Keep(meshes_, m); }
void Renderer::Unregister(MeshRenderer* m) { Drop(meshes_, m); }
void Renderer::Register(SpriteRenderer* s) { Keep(sprites_, s); }
void Renderer::Unregister(SpriteRenderer* s) { Drop(sprites_, s); }
void Renderer::Register(TrailRenderer* t) { Keep(trails_, t); }
void Renderer::Unregister(TrailRenderer* t) { Drop(trails_, t); }
void Renderer::Register(ParticleSystem* p) { Keep(particles_, p); }
void Renderer::Unregister(ParticleSystem* p) { Drop(particles_, p); }

void Renderer::AddOverlay(const UiDrawList* list) { Keep(overlays_, list); }
void Renderer::RemoveOverlay(const UiDrawList* list) { Drop(overlays_, list); }

const std::vector<Camera*>& Renderer::CamerasInOrder() const {
    orderedCameras_ = cameras_;
    SortInPlace(orderedCameras_, [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return orderedCameras_;
}

void Renderer::StartStereo(const ViewerProfile& profile, Camera* camera) {
    profile_ = profile;
    stereoCamera_ = camera;
    stereo_ = true;
}

void Renderer::StopStereo() {
    stereo_ = false;
    stereoCamera_ = nullptr;
}

Rect Renderer::CloseButtonRect(int w, int h) {
    const float s = std::max(32.0f, std::round(static_cast<float>(std::min(w, h)) * 0.09f));
    const float m = std::round(s * 0.3f);
    return {m, static_cast<float>(h) - m - s, s, s};
}

Rect Renderer::SettingsButtonRect(int w, int h) {
    Rect r = CloseButtonRect(w, h);
    r.x = static_cast<float>(w) - r.x - r.width;
    return r;
}

bool Renderer::OverButton(Vec2 p, int w, int h) const {
    return stereo_ && (CloseButtonRect(w, h).Contains(p) || SettingsButtonRect(w, h).Contains(p));
}

void Renderer::BeginFrame(Runtime& rt) {
    closePressed_ = settingsPressed_ = false;
    if (!stereo_) return;
    const int w = rt.screen().width(), h = rt.screen().height();
    for (const Touch& t : rt.input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        if (CloseButtonRect(w, h).Contains(t.position)) closePressed_ = true;
        if (SettingsButtonRect(w, h).Contains(t.position)) settingsPressed_ = true;
    }
}

void Renderer::EndFrame(Runtime& rt) {
    const float dt = rt.time().deltaTime;
    const double now = rt.time().time;
    for (ParticleSystem* p : particles_) p->Advance(dt);
    for (TrailRenderer* t : trails_) t->Sample(now);
    Draw(rt);
    // The one place the frame record learns the draw count: the frame's draws over its views
    // (two eyes in stereo and in the phone's split screen).
    const int eyes = std::max(1, static_cast<int>(stats_.viewDrawCalls.size()));
    rt.NoteDrawCallsPerEye((stats_.drawCalls + eyes - 1) / eyes);
}

void Renderer::PrepareItems() {
    items_.clear();
    items_.reserve(meshes_.size() + sprites_.size());
    for (MeshRenderer* m : meshes_) {
        m->drawn_ = false;
        if (!m->mesh_ || !m->material_) continue;
        Item it;
        it.mesh = m->mesh_.get();
        it.material = m->material_.get();
        it.meshRef = m->mesh_;
        it.model = m->transform().localToWorld();
        it.center = it.model.MultiplyPoint(it.mesh->boundsCenter());
        it.radius = it.mesh->boundsRadius() * MaxScale(it.model);
        it.layer = m->gameObject().layer();
        it.drawn = &m->drawn_;
        items_.push_back(std::move(it));
    }
    const std::shared_ptr<Mesh>& quad = Mesh::Quad();
    for (SpriteRenderer* s : sprites_) {
        s->drawn_ = false;
        Item it;
        it.mesh = quad.get();
        it.material = SpriteMaterial().get();
        it.meshRef = quad;
        it.model = s->transform().localToWorld() * Mat4::Scale({s->size.x, s->size.y, 1.0f});
        it.center = it.model.MultiplyPoint(Vec3::Zero());
        it.radius = quad->boundsRadius() * MaxScale(it.model);
        it.color = s->color;
        it.layer = s->gameObject().layer();
        it.drawn = &s->drawn_;
        items_.push_back(std::move(it));
    }
    // Solid first, then blended; within each, by mesh and material so equal pairs sit together.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        const bool ta = a.material->transparent || a.material->color.a < 1.0f;
        const bool tb = b.material->transparent || b.material->color.a < 1.0f;
        if (ta != tb) return tb;
        if (a.material != b.material) return a.material->id() < b.material->id();
        return a.mesh->id() < b.mesh->id();
    });
}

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
    stats_.drawCalls = 0;
    stats_.objectsDrawn = 0;
    stats_.viewDrawCalls.clear();
    PrepareItems();
    const int w = std::max(1, rt.screen().width()), h = std::max(1, rt.screen().height());

    if (gpu_) {
        auto& f = gpu_->f;
        f.BindFramebuffer(GL_FRAMEBUFFER, 0);
        f.Viewport(0, 0, w, h);
        f.Disable(GL_SCISSOR_TEST);
        f.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        f.DepthMask(GL_TRUE);
        f.ClearColor(0, 0, 0, 1);
        f.ClearDepthf(1.0f);
        f.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    const std::vector<Camera*>& cams = CamerasInOrder();
    if (stereo_) {
        Camera* cam = stereoCamera_ ? stereoCamera_ : (cams.empty() ? nullptr : cams.front());
        if (cam) DrawStereo(rt, *cam, w, h);
    } else {
        for (Camera* c : cams) {
            const Camera::PixelRect p = c->pixelViewport(w, h);
            if (p.width <= 0 || p.height <= 0) continue;
            const View v = MakeView(*c, Vec3::Zero(), c->fieldOfView(), c->aspect(w, h));
            DrawView(rt, v, p.x, p.y, p.width, p.height, c->clearMode() == ClearMode::Color,
                     c->clearMode() != ClearMode::Nothing, c->clearColor(), 0);
        }
    }
    DrawScreenLists(rt, w, h);
}

void Renderer::DrawView(Runtime& rt, const View& v, int x, int y, int w, int h, bool clearColor, bool clearDepth,
                        Color clear, unsigned framebuffer) {
    const Frustum frustum(v.viewProjection);
    int calls = 0;

    // Cull and group: runs of equal mesh and material become one instanced draw.
    struct Batch {
        const Item* first;
        std::size_t start, count;
    };
    static thread_local std::vector<Instance> instances;
    static thread_local std::vector<Batch> batches;
    instances.clear();
    batches.clear();
    for (const Item& it : items_) {
        if (!((v.cullingMask >> it.layer) & 1u) || !frustum.Sees(it.center, it.radius)) continue;
        *it.drawn = true;
        ++stats_.objectsDrawn;
        if (batches.empty() || batches.back().first->mesh != it.mesh || batches.back().first->material != it.material)
            batches.push_back({&it, instances.size(), 0});
        Instance in;
        std::memcpy(in.model, it.model.Data(), sizeof in.model);
        in.color = it.color;
        instances.push_back(in);
        ++batches.back().count;
    }

    if (!gpu_) {
        calls = static_cast<int>(batches.size());
        stats_.drawCalls += calls;
        stats_.viewDrawCalls.push_back(calls);
        return;
    }

    Gpu& g = *gpu_;
    auto& f = g.f;
    const int before = stats_.drawCalls;
    f.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f.Viewport(x, y, w, h);
    f.Scissor(x, y, w, h);
    f.Enable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (clearColor) {
        f.ClearColor(clear.r, clear.g, clear.b, clear.a);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth) mask |= GL_DEPTH_BUFFER_BIT;
    if (mask) {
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
        toLight = l->direction() * -1.0f;
        lightColor = Color(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity);
        ambient = l->ambient;
    }

    if (!batches.empty()) {
        f.UseProgram(g.meshProgram);
        f.UniformMatrix4fv(g.uViewProj, 1, GL_FALSE, v.viewProjection.Data());
        f.Uniform3f(g.uToLight, toLight.x, toLight.y, toLight.z);
        f.Uniform3f(g.uLightColor, lightColor.r, lightColor.g, lightColor.b);
        f.Uniform3f(g.uAmbient, ambient.r, ambient.g, ambient.b);
        f.BindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
        f.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                     GL_STREAM_DRAW);
        bool blending = false;
        for (const Batch& b : batches) {
            const Material& m = *b.first->material;
            const bool blend = m.transparent || m.color.a < 1.0f;
            if (blend && !blending) {
                f.Enable(GL_BLEND);
                f.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                blending = true;
            }
            Gpu::MeshBuffers& mb = g.Buffers(b.first->meshRef);
            f.BindVertexArray(mb.vao);
            f.BindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
            const auto stride = static_cast<GLsizei>(sizeof(Instance));
            const std::size_t base = b.start * sizeof(Instance);
            for (GLuint c = 0; c < 4; ++c)
                f.VertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
            f.VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(Instance, color)));
            f.Uniform4f(g.uColor, m.color.r, m.color.g, m.color.b, m.color.a);
            f.Uniform3f(g.uEmission, m.emission.r, m.emission.g, m.emission.b);
            f.Uniform1i(g.uUnlit, m.unlit ? 1 : 0);
            f.DrawElementsInstanced(GL_TRIANGLES, mb.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
            ++stats_.drawCalls;
        }
        f.BindVertexArray(0);
    }

    // Blended, camera-facing and world-text geometry: no depth writes, drawn after the solids.
    f.Enable(GL_BLEND);
    f.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    f.DepthMask(GL_FALSE);
    g.BeginFlat(v.viewProjection);
    g.flatMode = 0;
    g.flatTexture = 0;
    const double now = rt.time().time;
    for (const TrailRenderer* t : trails_) {
        if (!((v.cullingMask >> t->gameObject().layer()) & 1u)) continue;
        const auto& pts = t->points();
        if (pts.size() < 2) continue;
        const float life = std::max(1e-4f, t->time);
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
            g.FlatQuad(pa - sa, pa + sa, pb + sb, pb - sb, ca, ca, cb, cb, {0, 0}, {1, 0}, {1, 1}, {0, 1});
        }
    }
    for (const ParticleSystem* ps : particles_) {
        if (!((v.cullingMask >> ps->gameObject().layer()) & 1u) || ps->particles().empty()) continue;
        g.FlatState(3, 0);
        const Color base = ps->material ? ps->material->color : Color::White();
        const Vec3 r = v.right * (ps->size * 0.5f), u = v.up * (ps->size * 0.5f);
        for (const ParticleSystem::Particle& p : ps->particles()) {
            Color c{base.r * ps->color.r, base.g * ps->color.g, base.b * ps->color.b,
                    base.a * ps->color.a * (1.0f - Clamp01(p.age / std::max(1e-4f, ps->lifetime)))};
            g.FlatQuad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, c, c, c, c,
                       {0, 0}, {1, 0}, {1, 1}, {0, 1});
        }
    }
    if (const UiFrameSource* ui = rt.FindSubsystem<UiFrameSource>()) {
        for (const WorldQuad& q : ui->uiFrame().worldQuads) {
            if (!((v.cullingMask >> q.layer) & 1u)) continue;
            g.FlatState(q.texture ? (q.texture->distanceField ? 2 : 1) : 0, q.texture ? g.TextureOf(q.texture) : 0);
            auto corner = [&](float x, float y) { return q.model.MultiplyPoint({x, y, 0.0f}); };
            // The rect's bottom-left corner samples (uv.x, uv.y): textures go up row 0 first.
            g.FlatQuad(corner(q.rect.xMin(), q.rect.yMin()), corner(q.rect.xMax(), q.rect.yMin()),
                       corner(q.rect.xMax(), q.rect.yMax()), corner(q.rect.xMin(), q.rect.yMax()), q.color, q.color,
                       q.color, q.color, {q.uv.xMin(), q.uv.yMin()}, {q.uv.xMax(), q.uv.yMin()},
                       {q.uv.xMax(), q.uv.yMax()}, {q.uv.xMin(), q.uv.yMax()});
        }
    }
    g.FlushFlat();
    f.DepthMask(GL_TRUE);
    f.Disable(GL_BLEND);
    f.Disable(GL_SCISSOR_TEST);
    calls = stats_.drawCalls - before;
    stats_.viewDrawCalls.push_back(calls);
}

void Renderer::DrawStereo(Runtime& rt, Camera& cam, int w, int h) {
    const int halfW = std::max(1, w / 2);
    const float aspect = static_cast<float>(halfW) / static_cast<float>(h);
    const float sep = profile_.eyeSeparation * 0.5f;
    const View left = MakeView(cam, {-sep, 0, 0}, profile_.fieldOfView, aspect);
    const View right = MakeView(cam, {sep, 0, 0}, profile_.fieldOfView, aspect);
    const bool clearColor = cam.clearMode() == ClearMode::Color;
    if (!gpu_) {
        DrawView(rt, left, 0, 0, halfW, h, clearColor, true, cam.clearColor(), 0);
        DrawView(rt, right, halfW, 0, halfW, h, clearColor, true, cam.clearColor(), 0);
        return;
    }
    Gpu& g = *gpu_;
    auto& f = g.f;
    g.EnsureEyes(halfW, h);
    g.EnsureGrid(profile_, aspect);
    // A camera that keeps what is behind it still needs a defined picture in its eye buffer.
    DrawView(rt, left, 0, 0, halfW, h, true, true, clearColor ? cam.clearColor() : Color::Black(), g.eyeFbo[0]);
    DrawView(rt, right, 0, 0, halfW, h, true, true, clearColor ? cam.clearColor() : Color::Black(), g.eyeFbo[1]);

    f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    f.Disable(GL_DEPTH_TEST);
    f.Disable(GL_BLEND);
    f.UseProgram(g.flatProgram);
    f.UniformMatrix4fv(g.uMatrix, 1, GL_FALSE, Mat4::Identity().Data());
    f.Uniform1i(g.uMode, 4);
    f.Uniform1i(g.uTex, 0);
    f.ActiveTexture(GL_TEXTURE0);
    for (int e = 0; e < 2; ++e) {
        f.Viewport(e * halfW, 0, halfW, h);
        f.BindTexture(GL_TEXTURE_2D, g.eyeColor[e]);
        f.BindVertexArray(g.gridVao[e]);
        f.DrawElements(GL_TRIANGLES, g.gridCount, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
    }
    f.BindVertexArray(0);
    f.Viewport(0, 0, w, h);
}

namespace {

// The stereo view's own marks: the centre line and the two buttons, as solid quads.
void StereoMarks(UiDrawList& out, int w, int h) {
    const Color mark{1, 1, 1, 0.9f};
    const float cx = static_cast<float>(w) * 0.5f;
    out.quads.push_back({Rect(cx - 1.0f, 0.0f, 2.0f, static_cast<float>(h) * 0.12f), {}, mark, nullptr});
    out.quads.push_back({Rect(cx - 1.0f, static_cast<float>(h) * 0.88f, 2.0f, static_cast<float>(h) * 0.12f), {}, mark, nullptr});
    const Rect close = Renderer::CloseButtonRect(w, h);
    const Rect gear = Renderer::SettingsButtonRect(w, h);
    const Color backing{0, 0, 0, 0.45f};
    out.quads.push_back({close, {}, backing, nullptr});
    out.quads.push_back({gear, {}, backing, nullptr});
    // The X: two diagonals of small squares.
    const float s = close.width;
    const float dot = std::max(2.0f, s * 0.1f);
    for (int i = 0; i < 9; ++i) {
        const float t = 0.2f + 0.6f * static_cast<float>(i) / 8.0f;
        out.quads.push_back({Rect(close.x + s * t - dot / 2, close.y + s * t - dot / 2, dot, dot), {}, mark, nullptr});
        out.quads.push_back({Rect(close.x + s * t - dot / 2, close.y + s * (1 - t) - dot / 2, dot, dot), {}, mark, nullptr});
    }
    // The gear: a ring of teeth around a hub.
    const Vec2 c = gear.Center();
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4.0f;
        const float r = s * 0.3f;
        out.quads.push_back({Rect(c.x + r * std::cos(a) - dot, c.y + r * std::sin(a) - dot, dot * 2, dot * 2), {}, mark, nullptr});
    }
    out.quads.push_back({Rect(c.x - s * 0.2f, c.y - s * 0.2f, s * 0.4f, s * 0.4f), {}, mark, nullptr});
    out.quads.push_back({Rect(c.x - s * 0.08f, c.y - s * 0.08f, s * 0.16f, s * 0.16f), {}, backing, nullptr});
}

}  // namespace

void Renderer::DrawScreenLists(Runtime& rt, int w, int h) {
    std::vector<const UiDrawList*>& lists = screenLists_;
    lists.clear();
    if (const UiFrameSource* ui = rt.FindSubsystem<UiFrameSource>())
        for (const UiDrawList& l : ui->uiFrame().canvases) lists.push_back(&l);
    SortInPlace(lists, [](const UiDrawList* a, const UiDrawList* b) { return a->sortOrder < b->sortOrder; });
    UiDrawList& marks = stereoMarks_;
    marks.Clear();
    if (stereo_) {
        StereoMarks(marks, w, h);
        lists.push_back(&marks);
    }
    lists.insert(lists.end(), overlays_.begin(), overlays_.end());
    if (!gpu_) return;
    Gpu& g = *gpu_;
    auto& f = g.f;
    f.BindFramebuffer(GL_FRAMEBUFFER, 0);
    f.Viewport(0, 0, w, h);
    f.Disable(GL_DEPTH_TEST);
    f.Enable(GL_BLEND);
    f.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    g.BeginFlat(Mat4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1, 1));
    g.flatMode = 0;
    g.flatTexture = 0;
    for (const UiDrawList* l : lists)
        for (const UiQuad& q : l->quads) {
            g.FlatState(q.texture ? (q.texture->distanceField ? 2 : 1) : 0, q.texture ? g.TextureOf(q.texture) : 0);
            const Rect& r = q.rect;
            g.FlatQuad({r.xMin(), r.yMin(), 0}, {r.xMax(), r.yMin(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMin(), r.yMax(), 0},
                       q.color, q.color, q.color, q.color, {q.uv.xMin(), q.uv.yMin()}, {q.uv.xMax(), q.uv.yMin()},
                       {q.uv.xMax(), q.uv.yMax()}, {q.uv.xMin(), q.uv.yMax()});
        }
    g.FlushFlat();
    f.Disable(GL_BLEND);
}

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
