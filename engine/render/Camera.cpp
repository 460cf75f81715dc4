/*
 * Works out the pixel rectangle and matrices of a camera from its settings and transform, and
 * registers cameras and lights with the Renderer while they are enabled. The projection takes its
 * ratio from aspect, which falls back on pixelViewport when none is fixed.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Camera::PixelRect Camera::pixelViewport(int w, int h) const {
    PixelRect p;
    p.x = static_cast<int>(std::lround(viewport_.x * static_cast<float>(w)));
    p.y = static_cast<int>(std::lround(viewport_.y * static_cast<float>(h)));
    // The far edges are rounded, not the size, so neighbouring viewports meet exactly: at w = 101,
    // halves split at 0.5 cover 0 to 51 and 51 to 101.
    const int x1 = static_cast<int>(std::lround(viewport_.xMax() * static_cast<float>(w)));
    const int y1 = static_cast<int>(std::lround(viewport_.yMax() * static_cast<float>(h)));
    p.width = std::max(0, x1 - p.x);
    p.height = std::max(0, y1 - p.y);
    return p;
}

float Camera::aspect(int w, int h) const {
    if (aspect_ > 0.0f) return aspect_;
    const PixelRect p = pixelViewport(w, h);
    // A viewport with no height gives 1 instead of dividing by zero.
    return p.height > 0 ? static_cast<float>(p.width) / static_cast<float>(p.height) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    return Inverse(Mat4::TRS(transform().position(), transform().rotation(), Vec3::One()));
}

Mat4 Camera::projectionMatrix(int w, int h) const {
    return Mat4::Perspective(fieldOfView_, aspect(w, h), near_, far_);
}

void Camera::OnEnabled() { runtime().EnsureSubsystem<Renderer>().Register(this); }
void Camera::OnDisabled() {
    if (auto* r = runtime().FindSubsystem<Renderer>()) r->Unregister(this);
}

Vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnabled() { runtime().EnsureSubsystem<Renderer>().Register(this); }
void Light::OnDisabled() {
    if (auto* r = runtime().FindSubsystem<Renderer>()) r->Unregister(this);
}

}  // namespace engine
