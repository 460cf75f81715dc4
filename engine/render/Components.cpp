/*
 * Connects the visible components to the Renderer and produces what it draws for them. Join and
 * Leave register a component as it is switched on and remove it as it is switched off. Mesh
 * renderers and sprites fill in a DrawPlace when asked, while trails and particles keep lists of
 * their own that Sample and Advance carry forward in time.
 */
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/object/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
template <class T>
void Join(T* c) { c->runtime().template EnsureSubsystem<Renderer>().Register(c); }
template <class T>
void Leave(T* c) {
    if (auto* r = c->runtime().template FindSubsystem<Renderer>()) r->Unregister(c);
}

const std::shared_ptr<Material>& SpriteMaterial() {
    // Built on first use and shared by the sprites, which then differ in model matrix and colour
    // alone.
    static const std::shared_ptr<Material> m = [] {
        auto mat = Material::Unlit(Color::White(), "Sprite");
        mat->transparent = true;
        return mat;
    }();
    return m;
}
}  // namespace

void Drawable::OnEnabled() { Join(this); }
void Drawable::OnDisabled() { Leave(this); }
bool Drawable::wasDrawn() const { return renderer_ && renderer_->WasDrawn(slot_); }
void Drawable::Changed() {
    if (renderer_) renderer_->Changed(slot_);
}

bool MeshRenderer::Place(DrawPlace& out) const {
    if (!mesh_ || !material_) return false;
    // These are borrowed pointers; the component's own mesh_ and material_ keep the objects alive.
    out.mesh = mesh_.get();
    out.material = material_.get();
    out.model = transform().localToWorld();
    out.color = tint_;
    return true;
}

bool SpriteRenderer::Place(DrawPlace& out) const {
    out.mesh = Mesh::Quad().get();
    out.material = SpriteMaterial().get();
    // The size is applied first, in the sprite's own space: {2, 1} makes the unit quad 2 by 1
    // before the object's transform acts on it.
    out.model = transform().localToWorld() * Mat4::Scale({size.x, size.y, 1.0f});
    out.color = color;
    return true;
}

void TrailRenderer::OnEnabled() { Join(this); }
void TrailRenderer::OnDisabled() {
    // Otherwise a trail switched on again elsewhere would stretch a ribbon from its old place.
    points_.clear();
    Leave(this);
}

void TrailRenderer::Sample(double now) {
    std::size_t old = 0;
    while (old < points_.size() && now - points_[old].born > static_cast<double>(time)) ++old;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(old));
    // The last point is the head: it rides with the object and stays behind as a point of the
    // ribbon once it is far enough from the one before it.
    const Vec3 p = transform().position();
    const std::size_t n = points_.size();
    // The distance tested is that of the head as the last call left it, not of p. With
    // minVertexDistance 0.5, a head left 0.6 from the point before it is kept and p is appended;
    // at 0.3, p replaces it.
    if (n < 2 || (points_[n - 1].position - points_[n - 2].position).Length() >= minVertexDistance) {
        if (n == kMaxPoints) points_.erase(points_.begin());  // never past the room made for them
        points_.push_back({p, now});
    } else {
        points_.back() = {p, now};
    }
}

void ParticleSystem::OnEnabled() { Join(this); }
void ParticleSystem::OnDisabled() { Leave(this); }

// A xorshift step: a seed of zero would stay zero for ever, so seed_ must start as something else.
float ParticleSystem::NextRandom() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

// The square root keeps directions from crowding round the axis: a draw of 0.25 gives half of
// spread, not a quarter. Once maxParticles are alive, the rest of count is dropped, not kept for
// later.
void ParticleSystem::Emit(int count) {
    const Vec3 origin = transform().position();
    const Quat rot = transform().rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction inside the cone: off-axis angle then a turn about the axis.
        const float off = spread * std::sqrt(NextRandom());
        const float turn = 360.0f * NextRandom();
        const Vec3 dir = rot * (Quat::AngleAxis(turn, Vec3::Forward()) * (Quat::AngleAxis(off, Vec3::Right()) * Vec3::Forward()));
        particles_.push_back({origin, dir * speed, 0.0f});
    }
}

void ParticleSystem::Advance(float dt) {
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= lifetime) {
            // The last particle fills the gap, so order is not kept, and i stays put so that the
            // moved one is aged in this pass too.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        ++i;
    }
    if (playing_) {
        // The fraction carries over between calls: at rate 30 and dt 0.02 the first call owes 0.6
        // and emits none, the second reaches 1.2, emits one and keeps 0.2. Emitting after the loop
        // leaves new particles at age 0.
        owed_ += rate * dt;
        const int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        Emit(n);
    }
}

}  // namespace engine
