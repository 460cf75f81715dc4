#pragma once
// Rewarded video ads: the player watches a short ad to earn a reward. A game loads an ad for
// its unit id, checks it can be shown, shows it with a reward callback and destroys it when
// done. Every callback and event is raised on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// A loaded ad; the empty handle stands for none.
struct AdHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const AdHandle&) const = default;
};

struct AdLoadResult {
    AdHandle ad;        // empty when the load failed
    std::string error;  // why it failed; empty on success
    bool ok() const { return static_cast<bool>(ad); }
};

struct RewardItem {
    std::string type;
    int amount = 0;
};

enum class AdValuePrecision { Unknown, Estimated, PublisherProvided, Precise };

// What an impression earned.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
    AdValuePrecision precision = AdValuePrecision::Unknown;
};

// What happens to one ad. Any of these may be left empty.
struct AdEvents {
    std::function<void(const AdValue&)> paid;
    std::function<void()> impressionRecorded;
    std::function<void()> clicked;
    std::function<void()> fullScreenOpened;
    std::function<void()> fullScreenClosed;
    std::function<void(const std::string& error)> fullScreenFailed;
};

class RewardedAdService {
public:
    using InitDone = std::function<void()>;
    using LoadDone = std::function<void(const AdLoadResult&)>;
    using RewardEarned = std::function<void(const RewardItem&)>;

    virtual ~RewardedAdService() = default;

    virtual void Initialise(InitDone done) = 0;
    virtual AdRequest DefaultRequest() const { return {}; }
    virtual void Load(std::string_view unitId, const AdRequest& request, LoadDone done) = 0;
    // True for a loaded ad that has not been shown or destroyed.
    virtual bool CanShow(AdHandle ad) const = 0;
    // An ad that cannot show raises fullScreenFailed instead.
    virtual void Show(AdHandle ad, RewardEarned onReward) = 0;
    // Replaces the ad's events; set them before Show.
    virtual void SetEvents(AdHandle ad, AdEvents events) = 0;
    virtual void Destroy(AdHandle ad) = 0;
};

}  // namespace services
