#pragma once
// The gem balance as stored: balance + kGemOffset, kept inside its key's range whatever is added.
#include <cstdint>

namespace engine {
class Preferences;
}

namespace core {

// The stored balance; a key never set (or found damaged) is a balance of zero.
int32_t StoredGems(const engine::Preferences& prefs);
// `stored` changed by `delta`, held at the ends of the range instead of wrapping round.
int32_t AddGems(int32_t stored, int64_t delta);

}  // namespace core
