/*
 * Runs ads through their states on the main thread and uses a worker thread only to notice when a
 * load is due. A ticker task calls Tick each frame, which ends initialisation, passes the current
 * time to the worker and advances the ad being shown. Load queues a job, the worker posts it back
 * to the main thread's queue, and FinishLoad settles it there. Events and rewards go through that
 * queue too. The mutex guards the job list, the worker's clock and the stop flag; the worker does
 * not touch the ads.
 */
#include "services/ads/LocalAdService.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/platform/Threads.h"
#include "engine/runtime/Runtime.h"

namespace services {

namespace {

// Bright card colours, one per ad in turn.
constexpr engine::Color kCardColors[] = {
    engine::Color::FromHex(0xF25C54), engine::Color::FromHex(0x3DA5D9), engine::Color::FromHex(0x73BA9B),
    engine::Color::FromHex(0xF7B538), engine::Color::FromHex(0x9B5DE5),
};

// Frame times add up in floats, so a delay may end a hair after the frame that should end it.
constexpr double kTimeSlack = 1e-6;

const RewardItem kLocalReward{"reward", 1};
// In millionths of the currency unit, 1500 is 0.0015 USD.
const AdValue kLocalValue{1500, "USD", AdValuePrecision::Estimated};

}  // namespace

LocalAdService::LocalAdService(engine::Runtime& runtime, std::unique_ptr<AdPresenter> presenter)
    : runtime_(runtime),
      presenter_(presenter ? std::move(presenter) : MakeCanvasAdPresenter()),
      queue_(MainThread::Of(runtime).queue()),
      workerAlive_(life_.watch()) {
    ads_.reserve(8);
    if constexpr (engine::kThreadsAvailable) worker_ = std::thread([this] { WorkerLoop(); });
    runtime_.StartTask(Ticker(life_.watch(), this));
}

LocalAdService::~LocalAdService() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the worker cannot test its wait condition, miss the change and
        // then sleep through the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    // The worker uses the mutex, the jobs and the queue, so it has to finish before those members
    // are destroyed.
    if (worker_.joinable()) worker_.join();
    // The ticker and the posted loads hold a watch on this token and test it before they touch the
    // service.
    life_.End();
    presenter_->Close();
}

engine::Task LocalAdService::Ticker(std::weak_ptr<const char> alive, LocalAdService* self) {
    // The runtime may resume this task after the service is gone, so the watch is tested before
    // self is used.
    while (!alive.expired()) {
        self->Tick();
        co_await engine::NextFrame{};
    }
}

// Either switch is enough. The variable must be exactly "1"; a value such as "true" does not
// count.
bool LocalAdService::LoadsFail() const {
    if (runtime_.prefs().GetInt(kFailSetting) == 1) return true;
    const char* env = std::getenv(kFailVariable);
    return env && std::string(env) == "1";
}

// --- Initialising --------------------------------------------------------------------------

void LocalAdService::Initialise(InitDone done) {
    if (initialised_) {
        PostWhileAlive(*queue_, life_, std::move(done));
        return;
    }
    if (done) initialiseWaiting_.push_back(std::move(done));
    // Only the first call sets the due time: with calls at 10.0 and 10.2, both callbacks are
    // posted by the first tick from 10.3 on.
    if (!initialiseDue_) initialiseDue_ = runtime_.time().realTime + kInitialiseDelay;
}

void LocalAdService::Tick() {
    const double now = runtime_.time().realTime;
    if (initialiseDue_ && now + kTimeSlack >= *initialiseDue_) {
        initialiseDue_.reset();
        initialised_ = true;
        runtime_.log().Debug("Ads: initialised");
        for (auto& done : initialiseWaiting_) PostWhileAlive(*queue_, life_, std::move(done));
        initialiseWaiting_.clear();
    }
    {
        std::unique_lock lock(mutex_);
        // The worker knows the time only through this copy, so it need not read the runtime from
        // its own thread.
        workerClock_ = now;
        // With no worker thread, the loads due are served here, on the main thread.
        if (!worker_.joinable()) PostDueLoads(lock);
    }
    // The new clock value may have made the front load due; if not, the wait condition puts the
    // worker back to sleep.
    wake_.notify_all();
    if (showing_) TickShowing(now);
}

// --- Loading -------------------------------------------------------------------------------

void LocalAdService::Load(std::string_view unitId, const AdRequest&, LoadDone done) {
    if (unitId.empty()) {
        PostWhileAlive(*queue_, life_, [done = std::move(done)] {
            if (done) done(AdLoadResult{{}, "An ad unit id is needed"});
        });
        return;
    }
    const uint64_t id = nextId_++;
    ads_.emplace_back(id, Ad{});
    // Settings are read here, on the main thread: the preference store is not for workers.
    Job job{id, runtime_.time().realTime + kLoadDelay, LoadsFail(), std::move(done)};
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void LocalAdService::WorkerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || LoadDue(); });
        if (stopping_) return;
        PostDueLoads(lock);
    }
}

bool LocalAdService::LoadDue() const {
    // Jobs all wait the same delay, so the front one is always due first.
    return !jobs_.empty() && jobs_.front().due <= workerClock_ + kTimeSlack;
}

void LocalAdService::PostDueLoads(std::unique_lock<std::mutex>& lock) {
    while (LoadDue()) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job is already out of the list, so the lock can be let go while posting and Load or
        // Tick need not wait. It is taken again before LoadDue reads the list.
        lock.unlock();
        queue_->Post([this, alive = workerAlive_, job = std::move(job)] {
            if (!alive.expired()) FinishLoad(job.id, job.fail, job.done);
        });
        lock.lock();
    }
}

void LocalAdService::FinishLoad(uint64_t id, bool fail, const LoadDone& done) {
    Ad* ad = Find(id);
    if (!ad) return;  // destroyed while loading: nobody is waiting any more
    if (fail) {
        Erase(id);
        runtime_.log().Debug("Ads: a load failed as the local setting asks");
        if (done) done(AdLoadResult{{}, kNoFillError});
        return;
    }
    ad->state = State::Loaded;
    // Ids start at 1, so the first ad gets the first colour. With five colours, id 6 gives 5 % 5 =
    // 0 and starts over.
    ad->card = AdCard{"Sample reward video", kCardColors[(id - 1) % std::size(kCardColors)]};
    if (done) done(AdLoadResult{AdHandle{id}, {}});
}

// --- Showing -------------------------------------------------------------------------------

bool LocalAdService::CanShow(AdHandle ad) const {
    const Ad* a = const_cast<LocalAdService*>(this)->Find(ad.id);
    return a && a->state == State::Loaded;
}

void LocalAdService::SetEvents(AdHandle ad, AdEvents events) {
    if (Ad* a = Find(ad.id)) a->events = std::move(events);
}

void LocalAdService::Raise(uint64_t id, std::function<void()> AdEvents::*event) {
    Ad* a = Find(id);
    if (!a) return;
    // The post holds its own copy of the listener, so replacing the ad's events afterwards does
    // not alter an event already raised.
    if (auto f = a->events.*event) PostWhileAlive(*queue_, life_, std::move(f));
}

void LocalAdService::Failed(uint64_t id, const std::string& error) {
    Ad* a = Find(id);
    if (!a) return;
    if (auto f = a->events.fullScreenFailed)
        PostWhileAlive(*queue_, life_, [f = std::move(f), error] { f(error); });
}

void LocalAdService::Show(AdHandle ad, RewardEarned onReward) {
    if (!CanShow(ad)) {
        Failed(ad.id, "The ad is not ready to show");
        return;
    }
    // The refused ad stays Loaded and can be shown after the current one closes.
    if (showing_) {
        Failed(ad.id, "Another ad is showing");
        return;
    }
    Ad& a = *Find(ad.id);  // CanShow found it
    a.state = State::Showing;
    a.onReward = std::move(onReward);
    showing_ = Showing{ad.id, runtime_.time().realTime};
    presenter_->Open(runtime_, a.card, {[this] { BodyPressed(); }, [this] { ClosePressed(); }});
    Raise(ad.id, &AdEvents::fullScreenOpened);
    // Puts the first number, 5, on the countdown now instead of a frame later.
    TickShowing(runtime_.time().realTime);
}

void LocalAdService::TickShowing(double now) {
    // Needs an ad showing. Its entry is sure to exist, because Destroy resets showing_ before
    // erasing, so the Find results below are used unchecked.
    Showing& s = *showing_;
    const double elapsed = now - s.openedAt;
    if (!s.impression && elapsed + kTimeSlack >= kImpressionDelay) {
        s.impression = true;
        Raise(s.id, &AdEvents::impressionRecorded);
        if (auto paid = Find(s.id)->events.paid) PostWhileAlive(*queue_, life_, [paid] { paid(kLocalValue); });
    }
    // Rounds up: 3.2 s in, 1.8 s are left and 2 is shown. At 4.9999995 s the slack brings the rest
    // below zero, so the countdown ends in this frame instead of showing 1 once more.
    const int left = std::max(0, static_cast<int>(std::ceil(kCountdownSeconds - elapsed - kTimeSlack)));
    // secondsShown starts at -1, so the first pass updates the presenter and later ones do so only
    // when the number changes.
    if (left != s.secondsShown) {
        s.secondsShown = left;
        presenter_->ShowCountdown(left);
    }
    if (left == 0 && !s.rewarded) {
        // Set even when there is no reward callback, because ClosePressed refuses to close until
        // it is.
        s.rewarded = true;
        if (auto reward = Find(s.id)->onReward) PostWhileAlive(*queue_, life_, [reward] { reward(kLocalReward); });
    }
}

void LocalAdService::BodyPressed() {
    // One click per showing, however often the card is pressed.
    if (!showing_ || showing_->clicked) return;
    showing_->clicked = true;
    Raise(showing_->id, &AdEvents::clicked);
}

void LocalAdService::ClosePressed() {
    if (!showing_ || !showing_->rewarded) return;
    const uint64_t id = showing_->id;
    // Reset before the presenter closes, so a press arriving meanwhile finds nothing showing.
    showing_.reset();
    presenter_->Close();
    if (Ad* a = Find(id)) a->state = State::Done;
    Raise(id, &AdEvents::fullScreenClosed);
}

void LocalAdService::Destroy(AdHandle ad) {
    if (!Find(ad.id)) return;
    // Destroying the ad on show takes the overlay down without raising fullScreenClosed.
    if (showing_ && showing_->id == ad.id) {
        showing_.reset();
        presenter_->Close();
    }
    Erase(ad.id);  // a load still on the worker finds nothing and is dropped
}

// An empty handle has id 0, which matches no ad. The pointer holds only until ads_ next grows or
// erases.
LocalAdService::Ad* LocalAdService::Find(uint64_t id) {
    for (auto& [key, ad] : ads_)
        if (key == id) return &ad;
    return nullptr;
}

void LocalAdService::Erase(uint64_t id) {
    std::erase_if(ads_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace services
