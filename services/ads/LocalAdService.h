#pragma once
// Rewarded ads on this machine. Initialising takes a moment; a load is served by a worker
// thread after a short delay and succeeds, unless the local setting says loads fail (see
// services/ads/README.md). Showing puts a full-screen sample ad up with a 5 s countdown: opened
// when it appears, impression and paid shortly after, clicked when the card is pressed, the
// reward when the countdown ends, closed when the close control is pressed. Delays are in the
// app's real time, so they do not slow down with the time scale and tests can step them.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "engine/time/Sequence.h"
#include "services/ads/AdPresenter.h"
#include "services/ads/RewardedAdService.h"
#include "services/common/MainThread.h"

namespace engine {
class Runtime;
}

namespace services {

class LocalAdService : public RewardedAdService {
public:
    static constexpr double kInitialiseDelay = 0.3;   // real seconds
    static constexpr double kLoadDelay = 1.0;
    static constexpr double kImpressionDelay = 0.5;  // after the ad appears
    static constexpr int kCountdownSeconds = 5;
    static constexpr const char* kFailSetting = "debug_ad_load_fails";  // integer preference, 1 = fail
    static constexpr const char* kFailVariable = "VRGAMES_AD_FAIL";     // environment, "1" = fail
    static constexpr const char* kNoFillError = "No ad available (local loads are set to fail)";

    // No presenter: the canvas one.
    explicit LocalAdService(engine::Runtime& runtime, std::unique_ptr<AdPresenter> presenter = nullptr);
    ~LocalAdService() override;

    void Initialise(InitDone done) override;
    void Load(std::string_view unitId, const AdRequest& request, LoadDone done) override;
    bool CanShow(AdHandle ad) const override;
    void Show(AdHandle ad, RewardEarned onReward) override;
    void SetEvents(AdHandle ad, AdEvents events) override;
    void Destroy(AdHandle ad) override;

    bool initialised() const { return initialised_; }
    bool showing() const { return showing_.has_value(); }
    // What the settings say right now.
    bool LoadsFail() const;
    AdPresenter& presenter() { return *presenter_; }

private:
    enum class State { Loading, Loaded, Showing, Done };
    struct Ad {
        State state = State::Loading;
        AdEvents events;
        RewardEarned onReward;
        AdCard card;
    };
    struct Showing {
        uint64_t id;
        double openedAt;
        int secondsShown = -1;
        bool impression = false;
        bool rewarded = false;
        bool clicked = false;
    };
    struct Job {
        uint64_t id;
        double due;
        bool fail;
        LoadDone done;
    };

    static engine::Task Ticker(std::weak_ptr<const char> alive, LocalAdService* self);
    void Tick();
    void TickShowing(double now);
    void WorkerLoop();
    // Called with the worker's lock held (and returning with it held): hands the loads that are
    // due to the main thread.
    bool LoadDue() const;
    void PostDueLoads(std::unique_lock<std::mutex>& lock);
    void FinishLoad(uint64_t id, bool fail, const LoadDone& done);
    void Failed(uint64_t id, const std::string& error);
    void BodyPressed();
    void ClosePressed();
    // Posts one of an ad's events with its listener as it is now.
    void Raise(uint64_t id, std::function<void()> AdEvents::*event);

    engine::Runtime& runtime_;
    std::unique_ptr<AdPresenter> presenter_;
    std::shared_ptr<MainThreadQueue> queue_;
    LifeToken life_;

    bool initialised_ = false;
    std::optional<double> initialiseDue_;
    std::vector<InitDone> initialiseWaiting_;
    uint64_t nextId_ = 1;
    // The few ads alive (loading, loaded, showing), in a list kept roomy: a load in play allocates
    // no map node.
    std::vector<std::pair<uint64_t, Ad>> ads_;
    Ad* Find(uint64_t id);
    void Erase(uint64_t id);
    std::optional<Showing> showing_;

    // The ad server: a worker thread serving loads once the real time the main thread reports
    // has reached their due time (where there are no threads, the main thread's tick serves them).
    std::weak_ptr<const char> workerAlive_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    double workerClock_ = 0.0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace services
