#pragma once
// A view of the scene into a rectangle of the window. Cameras draw in depth order (lowest
// first); two cameras with two viewport rectangles make the phone-mode split screen.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Rect.h"
#include "engine/object/Behaviour.h"

namespace engine {

enum class ClearMode {
    Color,      // the clear colour and a fresh depth buffer
    DepthOnly,  // keeps what cameras before it drew, draws on top
    Nothing,
};

class Camera : public Behaviour {
public:
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    // x, y, width, height as fractions of the window, origin at the bottom left.
    Rect viewport() const { return viewport_; }
    void SetViewport(Rect r) { viewport_ = r; }

    // Vertical field of view in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClip() const { return near_; }
    float farClip() const { return far_; }
    void SetClipPlanes(float nearPlane, float farPlane) { near_ = nearPlane; far_ = farPlane; }

    ClearMode clearMode() const { return clearMode_; }
    void SetClearMode(ClearMode m) { clearMode_ = m; }
    Color clearColor() const { return clearColor_; }
    void SetClearColor(Color c) { clearColor_ = c; }

    // Layers this camera draws, one bit per layer; every layer by default.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }

    // Width over height: the viewport's in pixels unless set.
    float aspect(int screenWidth, int screenHeight) const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }
    bool aspectFixed() const { return aspect_ > 0.0f; }

    // The viewport in window pixels (rounded to whole pixels).
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    PixelRect pixelViewport(int screenWidth, int screenHeight) const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(int screenWidth, int screenHeight) const;

    void OnEnabled() override;
    void OnDisabled() override;

private:
    float depth_ = 0.0f;
    Rect viewport_{0, 0, 1, 1};
    float fieldOfView_ = 60.0f;
    float near_ = 0.1f;
    float far_ = 1000.0f;
    ClearMode clearMode_ = ClearMode::Color;
    Color clearColor_ = Color::FromHex(0x1E2A3A);
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    float aspect_ = 0.0f;
};

// The scene's directional light; the first live one lights the scene.
class Light : public Behaviour {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient = Color(0.25f, 0.25f, 0.3f);

    // Light travels along the transform's forward.
    Vec3 direction() const;

    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
