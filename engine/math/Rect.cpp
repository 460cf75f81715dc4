/*
 * Streams a rectangle as corner then size, not as two corners.
 */
#include "engine/math/Rect.h"

namespace engine {

std::ostream& operator<<(std::ostream& out, Rect r) {
    return detail::StreamComponents(out, {r.x, r.y, r.width, r.height});
}

}  // namespace engine
