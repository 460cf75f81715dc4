#include "engine/render/ViewerProfile.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

std::span<const ViewerProfileField> ViewerProfileFields() {
    // Lengths in metres. The lens terms must keep the lens curve rising, so it can be undone.
    static constexpr ViewerProfileField fields[] = {
        {"eyeSeparation", &ViewerProfile::eyeSeparation, 0.04, 0.09},
        {"lensSeparation", &ViewerProfile::lensSeparation, 0.03, 0.1},
        {"fieldOfView", &ViewerProfile::fieldOfView, 10.0, 170.0},
        {"k1", &ViewerProfile::k1, 0.0, 2.0},
        {"k2", &ViewerProfile::k2, 0.0, 2.0},
        {"screenToLens", &ViewerProfile::screenToLens, 0.01, 0.1},
        {"screenWidth", &ViewerProfile::screenWidth, 0.05, 0.3},
        {"screenHeight", &ViewerProfile::screenHeight, 0.03, 0.2},
    };
    return fields;
}

float UndistortRadius(const ViewerProfile& p, float seen) {
    // Newton's method from the undistorted guess; the lens curve rises steadily for r >= 0.
    float r = seen;
    for (int i = 0; i < 20; ++i) {
        const float r2 = r * r;
        const float f = r * (1.0f + p.k1 * r2 + p.k2 * r2 * r2) - seen;
        const float df = 1.0f + 3.0f * p.k1 * r2 + 5.0f * p.k2 * r2 * r2;
        const float next = r - f / df;
        if (std::fabs(next - r) < 1e-7f) return std::max(0.0f, next);
        r = std::max(0.0f, next);
    }
    return r;
}

std::vector<DistortionVertex> BuildDistortionGrid(const ViewerProfile& p, Eye eye, float aspect, int cells) {
    std::vector<DistortionVertex> out;
    out.reserve(static_cast<std::size_t>((cells + 1) * (cells + 1)));
    const float tanY = std::tan(p.fieldOfView * 0.5f * kDeg2Rad);
    const float tanX = tanY * aspect;
    // The lens centre sits half the lens separation from the screen's middle; the half of the
    // window runs a quarter of the screen width either side of its own middle.
    const float halfWidth = p.screenWidth * 0.25f;
    const float halfHeight = p.screenHeight * 0.5f;
    const float inward = halfWidth - p.lensSeparation * 0.5f;  // lens offset from the half's middle
    const float lensX = (eye == Eye::Left ? inward : -inward) / halfWidth;
    for (int row = 0; row <= cells; ++row)
        for (int col = 0; col <= cells; ++col) {
            const Vec2 uv{static_cast<float>(col) / cells, static_cast<float>(row) / cells};
            const Vec2 seen{(uv.x * 2.0f - 1.0f) * tanX, (uv.y * 2.0f - 1.0f) * tanY};
            const float len = seen.Length();
            Vec2 onScreen;  // metres from the lens centre
            if (len > 1e-6f) onScreen = seen * (UndistortRadius(p, len) / len * p.screenToLens);
            out.push_back({{lensX + onScreen.x / halfWidth, onScreen.y / halfHeight}, uv});
        }
    return out;
}

float EyePictureScale(const ViewerProfile& p, float aspect) {
    // Near the lens centre the grid maps a picture tangent t to t * screenToLens metres on the
    // screen: the picture's half-width of tangents lands on that many metres of the half's.
    const float tanY = std::tan(p.fieldOfView * 0.5f * kDeg2Rad);
    const float across = tanY * aspect * p.screenToLens / (p.screenWidth * 0.25f);
    const float up = tanY * p.screenToLens / (p.screenHeight * 0.5f);
    return std::clamp(std::max(across, up), 1.0f, 2.0f);
}

}  // namespace engine
