#include "core/Gems.h"

#include <algorithm>
#include <limits>

#include "core/Keys.h"
#include "engine/prefs/Preferences.h"

namespace core {

int32_t CreditGems(engine::Preferences& prefs, int32_t amount) {
    using Limits = std::numeric_limits<int32_t>;
    const int64_t sum = int64_t{prefs.GetInt(GEMS)} + amount;
    const auto stored = static_cast<int32_t>(std::clamp<int64_t>(sum, Limits::min(), Limits::max()));
    prefs.SetInt(GEMS, stored);
    prefs.Save();
    return stored;
}

}  // namespace core
