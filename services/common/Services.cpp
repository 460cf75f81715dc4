/*
 * Makes each outside service when its accessor is first called and keeps it in its slot, so one
 * put there earlier by a setter is returned instead of the local one.
 */
#include "services/common/Services.h"

#include "engine/runtime/Runtime.h"
#include "services/ads/LocalAdService.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/common/MainThread.h"
#include "services/messaging/LocalMessaging.h"

namespace services {

Services::Services(engine::Runtime& runtime) : runtime_(runtime) {}
Services::~Services() = default;

Services& Services::Of(engine::Runtime& runtime) {
    MainThread::Of(runtime);  // first, so its frame work comes before anything a service adds
    return runtime.EnsureSubsystem<Services>(runtime);
}

RewardedAdService& Services::ads() {
    // The factory is read only while the slot is empty, so setting one after the ad service exists
    // leaves that service unchanged.
    if (!ads_) ads_ = std::make_unique<LocalAdService>(runtime_, presenterFactory_ ? presenterFactory_() : nullptr);
    return *ads_;
}

AnalyticsService& Services::analytics() {
    if (!analytics_) analytics_ = std::make_unique<LocalAnalytics>(runtime_);
    return *analytics_;
}

MessagingService& Services::messaging() {
    if (!messaging_) messaging_ = std::make_unique<LocalMessaging>(runtime_);
    return *messaging_;
}

}  // namespace services
