#include "home/AdManager.h"

#include "core/Gems.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Runtime.h"
#include "home/HomeController.h"
#include "services/common/Services.h"

namespace home {

services::RewardedAdService& AdManager::ads() const { return services::Services::Of(runtime()).ads(); }

void AdManager::OnWake() {
    if (*AdPresent || *live) {
        // The hub loaded again: the first wrapper stays the only one.
        duplicate_ = true;
        runtime().Remove(gameObject());
        return;
    }
    *live = this;
}

void AdManager::OnStart() {
    if (duplicate_) return;
    runtime().KeepAcrossScenes(gameObject());
    *AdPresent = true;
    engine::Ref<AdManager> self(this);
    ads().Initialise([self] {
        if (AdManager* m = self.Get()) m->LoadRewardedAd();
    });
}

void AdManager::OnRemoved() {
    if (*live == this) *live = nullptr;
}

void AdManager::LoadRewardedAd() {
    services::RewardedAdService& service = ads();
    if (rewardedAd_) {
        service.Destroy(rewardedAd_);
        rewardedAd_ = {};
    }
    engine::Ref<AdManager> self(this);
    service.Load(_adUnitId, service.DefaultRequest(), [self](const services::AdLoadResult& result) {
        AdManager* m = self.Get();
        // A failed load is not retried: no ad until a later close or show failure asks again.
        if (!m || !result.ok() || !result.error.empty()) return;
        m->rewardedAd_ = result.ad;
        m->Subscribe(result.ad);
    });
}

void AdManager::Subscribe(services::AdHandle ad) {
    engine::Ref<AdManager> self(this);
    services::AdEvents events;
    events.paid = [](const services::AdValue&) {};
    events.impressionRecorded = [self] {
        if (AdManager* m = self.Get()) m->log().Debug("Rewarded ad recorded an impression.");
    };
    events.clicked = [self] {
        if (AdManager* m = self.Get()) m->log().Debug("Rewarded ad was clicked.");
    };
    events.fullScreenOpened = [self] {
        if (AdManager* m = self.Get()) m->log().Debug("Rewarded ad full screen content opened.");
    };
    events.fullScreenClosed = [self] {
        if (AdManager* m = self.Get()) {
            m->ContinueToGame();
            m->LoadRewardedAd();
        }
    };
    events.fullScreenFailed = [self](const std::string&) {
        if (AdManager* m = self.Get()) m->LoadRewardedAd();
    };
    ads().SetEvents(ad, std::move(events));
}

bool AdManager::IsAdReady() const { return rewardedAd_ && ads().CanShow(rewardedAd_); }

void AdManager::ShowRewardedAd() {
    if (!IsAdReady()) return;
    // The gems come when the ad closes, whether or not the reward was reported.
    ads().Show(rewardedAd_, [](const services::RewardItem&) {});
}

void AdManager::ContinueToGame() {
    // The hub may have been replaced while the ad showed (a launch without the mode question
    // leaves it usable while the next scene loads): the reward is paid all the same.
    if (HomeController* hub = *HomeController::homeController)
        hub->ClaimSupportBonus(kReward);
    else
        core::CreditGems(prefs(), kReward);
}

}  // namespace home
