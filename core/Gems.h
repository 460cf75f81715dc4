#pragma once
// The player's gem balance in the store. Gems earned anywhere (the hub's bonuses, a rewarded ad
// that closes after the hub has gone) are paid here, so the payment never depends on which
// scene is loaded.
#include <cstdint>

namespace engine {
class Preferences;
}

namespace core {

// Adds amount to the stored balance and saves at once; the stored value (balance + kGemOffset)
// is returned. The sum stops at the ends of the stored integer instead of wrapping round.
int32_t CreditGems(engine::Preferences& prefs, int32_t amount);

}  // namespace core
