#pragma once
// The headset the phone sits in: how far apart the eyes and lenses are, how wide each eye sees,
// how the lenses bend the picture, and the phone screen's physical size.
#include <span>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

struct ViewerProfile {
    float eyeSeparation = 0.064f;   // metres between the two eye cameras
    float lensSeparation = 0.064f;  // metres between the lens centres on the screen
    float fieldOfView = 90.0f;      // degrees, vertical, of each eye's picture
    // The lens shows a point at screen tangent r at tangent r * (1 + k1 r^2 + k2 r^4).
    float k1 = 0.34f;
    float k2 = 0.55f;
    float screenToLens = 0.042f;  // metres
    float screenWidth = 0.110f;   // metres, the landscape screen's long side
    float screenHeight = 0.062f;
};

// A number a profile file may set, by its name in the file, and the values that make sense for
// it: anything else is a broken file, not a headset.
struct ViewerProfileField {
    const char* name;
    float ViewerProfile::*value;
    double min;  // inclusive
    double max;
};
std::span<const ViewerProfileField> ViewerProfileFields();

// One vertex of an eye's distortion grid: where on the eye's half of the window (-1..1 across
// the half) a point of the eye picture (uv 0..1) must go so the lens shows it straight.
struct DistortionVertex {
    Vec2 position;
    Vec2 uv;
};

enum class Eye { Left, Right };

// A (cells + 1) x (cells + 1) grid, rows from the bottom; `aspect` is the eye picture's width
// over height. Triangles: two per cell, indices row-major.
std::vector<DistortionVertex> BuildDistortionGrid(const ViewerProfile& profile, Eye eye, float aspect, int cells);

// Eye-picture pixels per window pixel, from 1 to 2: the lens pass magnifies the picture most at
// the lens centre, so a picture this much larger than the eye's half of the window still has a
// pixel for every window pixel there, and small text keeps its strokes.
float EyePictureScale(const ViewerProfile& profile, float aspect);

// Inverse of the lens: the screen tangent r with r * (1 + k1 r^2 + k2 r^4) = seen.
float UndistortRadius(const ViewerProfile& profile, float seen);

}  // namespace engine
