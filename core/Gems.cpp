/*
 * Reads, changes and saves the gem balance in its stored, offset form.
 */
#include "core/Gems.h"

#include <algorithm>

#include "core/Keys.h"
#include "engine/prefs/Preferences.h"

namespace core {

int32_t StoredGems(const engine::Preferences& prefs) {
    const int32_t stored = prefs.GetInt(GEMS);
    return stored == 0 ? kGemOffset : stored;
}

int32_t AddGems(int32_t stored, int64_t delta) {
    // Widening to 64 bits before adding keeps the sum from overflowing: 2147483647 plus 10 is held
    // at 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{stored} + delta, kGemsStoredMin, kGemsStoredMax));
}

int32_t CreditGems(engine::Preferences& prefs, int32_t amount) {
    const int32_t stored = AddGems(StoredGems(prefs), amount);
    prefs.SetInt(GEMS, stored);
    prefs.Save();
    return stored;
}

}  // namespace core
