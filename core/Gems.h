#pragma once
// The gem balance as stored: balance + kGemOffset, kept inside its key's range whatever is added.
// The rewarded ad's gems are paid here, through the hub or, when the ad closes after the hub has
// gone, straight away: the payment never depends on which scene is loaded.
#include <cstdint>

namespace engine {
class Preferences;
}

namespace core {

// The stored balance; a key never set (or found damaged) is a balance of zero.
int32_t StoredGems(const engine::Preferences& prefs);
// `stored` changed by `delta`, held at the ends of the range instead of wrapping round.
int32_t AddGems(int32_t stored, int64_t delta);
// Adds amount to the stored balance and saves at once; the new stored value is returned.
int32_t CreditGems(engine::Preferences& prefs, int32_t amount);

}  // namespace core
