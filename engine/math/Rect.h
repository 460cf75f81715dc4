#pragma once
// An axis-aligned rectangle: corner (x, y) and a size. Viewport rectangles and UI elements use it.
#include <iosfwd>

#include "engine/math/Vec.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 Position() const { return {x, y}; }
    constexpr Vec2 Size() const { return {width, height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open: the low edges belong to the rectangle, the high edges do not, so rectangles
    // that tile a plane never both contain a point. An empty or negative size contains nothing.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax();
    }
};

constexpr bool operator==(Rect p, Rect q) {
    return p.Position() == q.Position() && p.Size() == q.Size();
}

std::ostream& operator<<(std::ostream& out, Rect r);

}  // namespace engine
