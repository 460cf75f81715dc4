#pragma once
// The outside services the games use, held for the whole run. Each starts as its local
// implementation the first time it is asked for; tests put doubles in first:
//   services::Services::Of(rt).SetAds(std::make_unique<services::FakeAdService>());
#include <memory>

#include "engine/runtime/Subsystem.h"
#include "services/ads/RewardedAdService.h"
#include "services/analytics/AnalyticsService.h"
#include "services/messaging/MessagingService.h"

namespace engine {
class Runtime;
}

namespace services {

class AdPresenter;

class Services : public engine::Subsystem {
public:
    using PresenterFactory = std::unique_ptr<AdPresenter> (*)();

    explicit Services(engine::Runtime& runtime);
    ~Services() override;
    static Services& Of(engine::Runtime& runtime);

    RewardedAdService& ads();
    AnalyticsService& analytics();
    MessagingService& messaging();

    // Replacing a service ends the one before; events it had queued are dropped.
    void SetAds(std::unique_ptr<RewardedAdService> ads) { ads_ = std::move(ads); }
    void SetAnalytics(std::unique_ptr<AnalyticsService> analytics) { analytics_ = std::move(analytics); }
    void SetMessaging(std::unique_ptr<MessagingService> messaging) { messaging_ = std::move(messaging); }

    // What the local ad service shows its ads with; the canvas presenter unless another is set
    // before the ads are first used.
    void SetAdPresenterFactory(PresenterFactory factory) { presenterFactory_ = factory; }

private:
    engine::Runtime& runtime_;
    PresenterFactory presenterFactory_ = nullptr;
    std::unique_ptr<RewardedAdService> ads_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<MessagingService> messaging_;
};

}  // namespace services
