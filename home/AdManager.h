#pragma once
// Keeps one rewarded ad loaded, shows it on request and pays the player 50 gems when the ad is
// closed: through the hub when it is loaded, straight into the store when it is not. One
// instance for the whole run, kept across scenes: later copies remove themselves.
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Shared.h"
#include "services/ads/RewardedAdService.h"

namespace home {

class AdManager : public engine::Behaviour {
public:
    static constexpr int kReward = 50;
    static constexpr const char* kDefaultUnitId = "vrcollection-rewarded-hub-01";

    // A live instance exists in this run.
    static inline engine::Shared<bool> AdPresent{false};
    // That instance.
    static inline engine::Shared<AdManager*> live{nullptr};

    std::string _adUnitId = kDefaultUnitId;  // set with the scene

    void OnWake() override;
    void OnStart() override;
    void OnRemoved() override;

    void LoadRewardedAd();
    bool IsAdReady() const;
    void ShowRewardedAd();
    void ContinueToGame();

    services::AdHandle rewardedAd() const { return rewardedAd_; }

private:
    services::RewardedAdService& ads() const;
    void Subscribe(services::AdHandle ad);

    services::AdHandle rewardedAd_;
    bool duplicate_ = false;
};

}  // namespace home
