#pragma once
// Test double: the test decides how loads end and raises each ad's events by hand. Everything
// happens at once, on the calling thread; no frame is needed.
#include <map>

#include "services/ads/RewardedAdService.h"

namespace services {

class FakeAdService : public RewardedAdService {
public:
    enum class LoadOutcome { Succeed, Fail, Hold };

    // How the next loads end; Hold keeps them waiting for FinishHeldLoads.
    LoadOutcome outcome = LoadOutcome::Succeed;
    std::string failError = "No fill";

    void Initialise(InitDone done) override;
    void Load(std::string_view unitId, const AdRequest& request, LoadDone done) override;
    bool CanShow(AdHandle ad) const override;
    void Show(AdHandle ad, RewardEarned onReward) override;
    void SetEvents(AdHandle ad, AdEvents events) override;
    void Destroy(AdHandle ad) override;

    // Ends the held loads: successes when succeed, failures otherwise.
    void FinishHeldLoads(bool succeed);

    // The ad being shown (empty when none), and the events a real ad would raise.
    AdHandle shownAd() const { return shown_; }
    void RaisePaid(AdHandle ad, const AdValue& value);
    void RaiseImpression(AdHandle ad);
    void RaiseClicked(AdHandle ad);
    void RaiseFailedToShow(AdHandle ad, const std::string& error);
    void GrantReward(AdHandle ad, const RewardItem& item = {"reward", 1});
    // Closes the ad being shown, as the player pressing close does.
    void CloseAd(AdHandle ad);

    int initialiseCalls = 0;
    int loadCalls = 0;
    int showCalls = 0;
    int destroyCalls = 0;
    std::string lastUnitId;
    AdRequest lastRequest;

private:
    struct Ad {
        bool shown = false;
        AdEvents events;
        RewardEarned onReward;
    };
    AdEvents* EventsOf(AdHandle ad);

    uint64_t nextId_ = 1;
    std::map<uint64_t, Ad> ads_;
    std::vector<LoadDone> held_;
    AdHandle shown_;
};

}  // namespace services
