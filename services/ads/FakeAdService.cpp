/*
 * Answers every load and event straight from the calling function, with no queue behind it. Load
 * settles at once or parks its callback in a list that FinishHeldLoads drains later. A successful
 * load stores an entry under a fresh id, counted up from 1, and CanShow, SetEvents and the raising
 * methods look that entry up. A handle with no entry is passed over, so raising an event on a
 * destroyed ad does nothing.
 */
#include "services/ads/FakeAdService.h"

namespace services {

void FakeAdService::Initialise(InitDone done) {
    ++initialiseCalls;
    if (done) done();
}

void FakeAdService::Load(std::string_view unitId, const AdRequest& request, LoadDone done) {
    ++loadCalls;
    lastUnitId = std::string(unitId);
    lastRequest = request;
    switch (outcome) {
        case LoadOutcome::Hold:
            // No id is taken here: a held load gets its id when it is finished, so ids follow the
            // order of finishing.
            held_.push_back(std::move(done));
            return;
        case LoadOutcome::Fail:
            if (done) done(AdLoadResult{{}, failError});
            return;
        case LoadOutcome::Succeed: {
            const AdHandle ad{nextId_++};
            // Stored before the callback runs, so the callback can already use the handle with
            // SetEvents or Show.
            ads_[ad.id] = Ad{};
            if (done) done(AdLoadResult{ad, {}});
            return;
        }
    }
}

void FakeAdService::FinishHeldLoads(bool succeed) {
    // The list is emptied before the callbacks run, so one that loads again under Hold waits for
    // the next call instead of growing the list being walked.
    auto held = std::move(held_);
    held_.clear();
    for (auto& done : held) {
        AdLoadResult result{{}, failError};
        if (succeed) {
            result = AdLoadResult{AdHandle{nextId_++}, {}};
            ads_[result.ad.id] = Ad{};
        }
        if (done) done(result);
    }
}

bool FakeAdService::CanShow(AdHandle ad) const {
    auto it = ads_.find(ad.id);
    return it != ads_.end() && !it->second.shown;
}

void FakeAdService::Show(AdHandle ad, RewardEarned onReward) {
    ++showCalls;
    // An unknown handle has no listeners, so the failure is heard only for an ad that was shown
    // before.
    if (!CanShow(ad)) {
        RaiseFailedToShow(ad, "The ad is not ready to show");
        return;
    }
    Ad& a = ads_[ad.id];
    a.shown = true;
    a.onReward = std::move(onReward);
    shown_ = ad;
    if (a.events.fullScreenOpened) a.events.fullScreenOpened();
}

void FakeAdService::SetEvents(AdHandle ad, AdEvents events) {
    if (AdEvents* e = EventsOf(ad)) *e = std::move(events);
}

void FakeAdService::Destroy(AdHandle ad) {
    ++destroyCalls;
    ads_.erase(ad.id);
    if (shown_ == ad) shown_ = {};
}

AdEvents* FakeAdService::EventsOf(AdHandle ad) {
    auto it = ads_.find(ad.id);
    return it == ads_.end() ? nullptr : &it->second.events;
}

void FakeAdService::RaisePaid(AdHandle ad, const AdValue& value) {
    if (AdEvents* e = EventsOf(ad); e && e->paid) e->paid(value);
}
void FakeAdService::RaiseImpression(AdHandle ad) {
    if (AdEvents* e = EventsOf(ad); e && e->impressionRecorded) e->impressionRecorded();
}
void FakeAdService::RaiseClicked(AdHandle ad) {
    if (AdEvents* e = EventsOf(ad); e && e->clicked) e->clicked();
}
void FakeAdService::RaiseFailedToShow(AdHandle ad, const std::string& error) {
    if (AdEvents* e = EventsOf(ad); e && e->fullScreenFailed) e->fullScreenFailed(error);
}
void FakeAdService::GrantReward(AdHandle ad, const RewardItem& item) {
    auto it = ads_.find(ad.id);
    if (it != ads_.end() && it->second.onReward) it->second.onReward(item);
}
void FakeAdService::CloseAd(AdHandle ad) {
    // Cleared before the event, so the listener finds no ad showing. The entry stays with its
    // shown flag set, and CanShow keeps refusing it.
    if (shown_ == ad) shown_ = {};
    if (AdEvents* e = EventsOf(ad); e && e->fullScreenClosed) e->fullScreenClosed();
}

}  // namespace services
