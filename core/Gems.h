#pragma once
// The player's gem balance in the store. The rewarded ad's gems are paid here, through the hub
// or, when the ad closes after the hub has gone, straight away: the payment never depends on
// which scene is loaded.
#include <cstdint>

namespace engine {
class Preferences;
}

namespace core {

// Adds amount to the stored balance and saves at once; the stored value (balance + kGemOffset)
// is returned. The sum stops at the ends of the stored integer instead of wrapping round.
int32_t CreditGems(engine::Preferences& prefs, int32_t amount);

}  // namespace core
