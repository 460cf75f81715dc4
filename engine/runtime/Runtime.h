#pragma once
// One run of the app: the objects of every scene, the frame loop and the services the behaviours
// use (time, input, screen, application, log, random, clock, preferences, scenes).
//
// One frame, in order:
//   1. input is sampled;
//   2. physics steps of 0.02 s as scaled time allows (catch-up capped): physics-step hooks, then
//      the world step with its trigger and contact hooks;
//   3. frame hooks;
//   4. timed calls that are due, then sequences that are due;
//   5. late-frame hooks;
//   6. end of frame: removals, scene replacement, drawing.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/FrameStats.h"
#include "engine/runtime/HookList.h"
#include "engine/runtime/Subsystem.h"
#include "engine/scene/Scenes.h"
#include "engine/time/Sequence.h"
#include "engine/time/Time.h"

namespace engine {

// Fills a freshly created object: components, children, fields.
using Template = std::function<void(GameObject&)>;

struct RuntimeOptions {
    std::filesystem::path dataFolder = "data";
    bool memoryPreferences = false;  // tests: nothing touches the disk
    prefs::KeyRules preferenceRules;  // what each stored key may hold
    uint32_t seed = 1;
    bool echoLog = true;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime of this run, for code that has no object at hand.
    static Runtime& Current();
    static bool HasCurrent();

    // --- Services -------------------------------------------------------------------------
    Log& log() { return log_; }
    const Time& time() const { return time_; }
    Time& mutableTime() { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    Application& application() { return application_; }
    Random& random() { return random_; }
    Clock& clock() { return clock_; }
    DateTime Now() const { return clock_.Now(time_.realTime); }
    Preferences& prefs() { return *prefs_; }

    // --- Objects --------------------------------------------------------------------------
    // An empty object in the scene being built (or the active scene), under parent if given.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Builds an object from a template at a place; its hooks run once the template has finished.
    GameObject& Create(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Takes the object and its children away at the end of the frame, or after `delay` seconds.
    void Remove(GameObject& object, float delay = 0.0f);
    bool Exists(uint64_t id) const { return objects_.count(id) != 0; }
    // Moves a root object to the scene that is never replaced.
    void KeepAcrossScenes(GameObject& object);
    // "Canvas/HomePage/Play2" from a root of the active scene, then of the kept objects.
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> Roots() const;  // active scene, then kept objects
    // The same roots in the same order, handed to `visit` one by one without making a list.
    template <class F>
    void ForEachRoot(F&& visit) const;
    // Components of type T on those objects and all below them, switched off or on: what a
    // subsystem keeps room for when a scene starts.
    template <class T>
    std::size_t CountComponents() const {
        std::size_t n = 0;
        VisitObjects([&n](const GameObject& o) {
            for (const auto& c : o.components()) n += As<const T>(c.get()) != nullptr;
        });
        return n;
    }
    void VisitObjects(const std::function<void(const GameObject&)>& visit) const;
    std::size_t objectCount() const { return objects_.size(); }

    // Hooks run once at the end of the batch, so builders can wire fields before anything wakes.
    class Batch {
    public:
        explicit Batch(Runtime& r) : r_(r) { ++r_.batchDepth_; }
        ~Batch() { r_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Runtime& r_;
    };

    // --- Scenes ---------------------------------------------------------------------------
    // Replaces the active scene at the end of this frame. An unknown name logs and changes nothing.
    bool LoadScene(std::string_view name);
    // Builds the scene over the next frames; nullptr (and a log line) for an unknown name.
    std::shared_ptr<SceneLoad> LoadSceneInBackground(std::string_view name, bool allowActivation = true);
    // Loads at once, outside the frame: the app's first scene, tests.
    bool LoadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeSceneName_; }
    int activeSceneId() const { return activeScene_; }
    int sceneLoadCount() const { return sceneLoadCount_; }

    // --- Time -----------------------------------------------------------------------------
    // Runs one frame that lasted `realSeconds`.
    void Frame(float realSeconds);
    // A task belongs to the runtime, not to an object: it survives scene changes.
    void StartTask(Task task);
    std::size_t pendingTimedCalls() const { return timers_.size(); }
    std::size_t runningSequences() const { return sequences_.size(); }

    // --- Parts of the engine that join the frame --------------------------------------------
    void AddSubsystem(Subsystem* s) { subsystems_.push_back(s); }
    // The runtime's own instance of T, made on first use and kept for the whole run.
    template <class T, class... Args>
    T& EnsureSubsystem(Args&&... args) {
        if (T* found = FindSubsystem<T>()) return *found;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        ownedSubsystems_.push_back(std::move(owned));
        subsystems_.push_back(&ref);
        return ref;
    }
    void RemoveSubsystem(Subsystem* s);
    template <class T>
    T* FindSubsystem() const {
        for (Subsystem* s : subsystems_)
            if (auto* t = As<T>(s)) return t;
        return nullptr;
    }

    // What the last frame cost, and the worst since the active scene loaded.
    const FrameStats& frameStats() const { return frameStats_; }
    // The renderer's count for the frame being drawn: the draws one eye (or the mono view) took.
    void NoteDrawCallsPerEye(int calls) { frameStats_.last.drawCallsPerEye = calls; }

    // Hook counts, for benchmarks and tests.
    std::size_t frameHookCount() const { return frameHooks_.size(); }

    // Physics calls these to deliver what its world reported.
    void DeliverTriggerEntered(GameObject& to, Collider& other);
    void DeliverTriggerLeft(GameObject& to, Collider& other);
    void DeliverContact(GameObject& to, const Contact& contact);

    // An orderly exit: the preference store is saved and the save waited for, as the phone does
    // when an app closes; the log says whether it reached the disk.
    void Shutdown();

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    struct SceneRecord {
        int id = 0;
        std::string name;
        std::vector<GameObject*> roots;
    };
    struct TimedCall {
        double due;
        uint64_t order;
        Behaviour* target;
        void (Behaviour::*op)();
        bool operator>(const TimedCall& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    struct RunningSequence {
        Sequence::Handle handle;
        Behaviour* owner;  // null for tasks
        GameObject* object;
    };
    struct DelayedRemoval {
        double due;
        uint64_t id;
    };

    SceneRecord* SceneById(int id);
    const SceneRecord* SceneById(int id) const;
    void AddRoot(GameObject& o);
    void DropRoot(GameObject& o);
    void Reparented(GameObject& o, Transform* oldParent, bool wasActive);

    // Activation.
    void ActivationChanged(GameObject& o, bool nowActive);
    void ComponentAttached(GameObject& o, Behaviour& b);
    void EnabledChanged(Behaviour& b);
    void WakeAndEnable(GameObject& o);
    void GoLive(Behaviour& b);
    void GoDormant(Behaviour& b, bool objectDeactivated);
    void ListHooks(Behaviour& b);
    void ExpectHooks(const Behaviour& b, int change);  // change: 1 attached, -1 removed; keeps room for all
    void UnlistHooks(Behaviour& b);
    void RunPendingStarts();
    void EndBatch();
    template <class Call>
    void DeliverToLive(GameObject& to, uint32_t hook, Call call);

    // Time.
    void ScheduleCall(Behaviour& b, void (Behaviour::*op)(), float seconds);
    void RunTimedCalls();
    void RunSequences();
    void StartSequence(Behaviour* owner, Sequence s);
    bool Resume(RunningSequence& s);  // false when finished
    void StampWait(Sequence::promise_type& p);
    void StopSequencesOf(Behaviour& b);
    void SweepSequences();
    void DropCallsOf(Behaviour& b);

    // End of frame.
    void ProcessRemovals();
    void Destroy(GameObject& root);
    void CollectSubtree(GameObject& o, std::vector<GameObject*>& out);
    void UnknownScene(std::string_view name);
    void RecordFrameCost(double startSeconds, double simulatedSeconds, uint64_t allocationsBefore, int sceneBefore);
    void AdvanceLoads();
    void AbandonLoads();
    void UnloadActiveScene();
    void ActivateScene(int sceneId, const std::string& name, std::vector<GameObject*>& built);
    void BuildInto(int sceneId, const SceneBuilder& builder, std::vector<GameObject*>& built);

    RuntimeOptions options_;
    Log log_;
    Time time_;
    Input input_;
    Screen screen_;
    Application application_;
    Random random_;
    Clock clock_;
    std::unique_ptr<Preferences> prefs_;

    uint64_t nextObjectId_ = 1;
    uint64_t nextSerial_ = 1;
    std::unordered_map<uint64_t, std::unique_ptr<GameObject>> objects_;
    std::vector<SceneRecord> scenes_;  // [0] is the kept scene
    int activeScene_ = 0;
    int nextSceneId_ = 1;
    std::string activeSceneName_;
    int sceneLoadCount_ = 0;

    int batchDepth_ = 0;
    int buildTarget_ = -1;  // scene receiving new objects while a builder runs
    std::vector<GameObject*> batchObjects_;
    std::vector<GameObject*>* buildCollector_ = nullptr;

    HookList physicsHooks_, frameHooks_, lateHooks_;
    std::vector<Behaviour*> pendingStarts_;
    std::vector<Behaviour*> startScratch_;
    std::size_t behaviourCount_ = 0;  // attached and not yet removed

    std::vector<TimedCall> timers_;  // a heap, earliest first
    uint64_t nextTimerOrder_ = 0;
    std::vector<RunningSequence> sequences_;
    std::vector<Sequence::Handle> stoppedHandles_;
    std::vector<DelayedRemoval> delayedRemovals_;
    std::vector<uint64_t> removals_;
    // One list per level of nesting (a hook may switch other objects on or off), kept between
    // calls with room for every object, so switching things on and off in play allocates nothing.
    std::deque<std::vector<GameObject*>> subtreeScratch_;
    std::size_t subtreeDepth_ = 0;

    std::string pendingLoad_;
    std::vector<std::shared_ptr<SceneLoad>> backgroundLoads_;
    std::vector<Subsystem*> subsystems_;
    std::vector<std::unique_ptr<Subsystem>> ownedSubsystems_;
    double physicsAccumulator_ = 0.0;
    FrameStats frameStats_;
    int statsScene_ = 0;  // the scene the worst figures belong to
    bool shutDown_ = false;
};

template <class F>
void Runtime::ForEachRoot(F&& visit) const {
    if (const SceneRecord* s = SceneById(activeScene_); s && activeScene_ != 0)
        for (GameObject* root : s->roots) visit(*root);
    for (GameObject* root : scenes_[0].roots) visit(*root);
}

}  // namespace engine
