/*
 * Writes a colour's channels as text, in r, g, b, a order, through the shared component helpers.
 */
#include "engine/math/Color.h"

#include "engine/math/Vec.h"

namespace engine {

std::string ToString(Color c) { return detail::FormatComponents({c.r, c.g, c.b, c.a}, 3); }

std::ostream& operator<<(std::ostream& out, Color c) {
    return detail::StreamComponents(out, {c.r, c.g, c.b, c.a});
}

}  // namespace engine
