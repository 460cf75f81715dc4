/*
 * Drives the object world one frame at a time: it wakes and starts behaviours, steps physics, runs
 * frame hooks, timed calls and sequences, then applies removals and scene changes. An object
 * enters through CreateObject, waits if a batch or scene builder is open, and is woken by
 * WakeAndEnable. GoLive queues a first start, and hooks are listed only once OnStart has run.
 * Hooks may create, switch or remove things at almost any point, so lists are swapped out before
 * being walked, loops go by index, and Remove and stopped sequences are settled later. Object ids
 * stand in for pointers wherever a reference must outlast a frame.
 */
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <new>

#include "engine/object/Ref.h"
#include "engine/object/Shared.h"
#include "engine/platform/BlockPool.h"
#include "engine/platform/HeapCounter.h"

namespace engine {

namespace {
// Set by the newest Runtime and cleared by its destructor; the free functions and sequence error
// handling reach the runtime through it.
Runtime* g_current = nullptr;
uint64_t g_generation = 0;
constexpr double kTimeSlack = 1e-5;  // float frame times add up a hair short of round numbers

double NowSeconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
}  // namespace

// Counts the runtimes constructed in this process, so a holder can tell whether its data dates
// from an earlier run.
uint64_t RunGeneration() { return g_generation; }
// False when there is no runtime, and also for an id from an earlier one, since ids carry the
// generation.
bool ObjectExistsNow(uint64_t id) { return g_current && g_current->Exists(id); }

namespace {
// Never destroyed: a task still suspended at exit frees into it.
BlockPool& SequenceFrames() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    if (void* frame = SequenceFrames().Allocate(size)) return frame;
    // The pool reports failure with null, but this form of operator new has to throw: the
    // coroutine would otherwise build its frame at a null address.
    throw std::bad_alloc();
}
void Sequence::promise_type::operator delete(void* frame) noexcept { SequenceFrames().Free(frame); }
void Sequence::promise_type::KeepFramesAhead() { SequenceFrames().KeepRoom(64 << 10); }

// Rethrows the exception in flight to learn its type, logs it and swallows it. The sequence then
// counts as done, so StartSequence or RunSequences frees it and the frame goes on for everyone
// else. Without a current runtime there is no log to write to.
void Sequence::promise_type::unhandled_exception() {
    if (!Runtime::HasCurrent()) return;
    try {
        throw;
    } catch (const std::exception& e) {
        Runtime::Current().log().Error(std::string("A sequence stopped on an error: ") + e.what());
    } catch (...) {
        Runtime::Current().log().Error("A sequence stopped on an unknown error");
    }
}

// Dereferences without a check, so HasCurrent() must hold; code that may run outside a runtime's
// life asks that first.
Runtime& Runtime::Current() { return *g_current; }
bool Runtime::HasCurrent() { return g_current != nullptr; }

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      screen_(log_),
      application_(log_, options_.dataFolder),
      random_(options_.seed) {
    log_.SetEcho(options_.echoLog);
    prefs_ = options_.memoryPreferences ? Preferences::InMemory()
                                        : Preferences::OpenFile(options_.dataFolder / "preferences.json", log_,
                                                                options_.preferenceRules);
    // The kept scene must stay at index 0 with id 0: Find and Roots read scenes_[0] directly.
    // Other scenes get ids from 1 up, and unloading returns early for id 0, so this record is
    // never erased.
    scenes_.push_back({0, "KeptAcrossScenes", {}});
    sequences_.reserve(256);  // sequences started in play find room
    stoppedHandles_.reserve(64);
    // Raised before the first id is made, so the first runtime hands out ids from 1099511627777
    // (2^40 + 1) and the second from 2199023255553. No id is ever 0, which ProcessRemovals relies
    // on for its "handled" mark.
    ++g_generation;
    // Ids carry the runtime's generation, so an id kept from an earlier runtime names nothing here.
    nextObjectId_ = (g_generation << 40) + 1;
    g_current = this;
}

Runtime::~Runtime() {
    // Everything goes, with its hooks: the active scene first, then what was kept.
    for (auto& load : backgroundLoads_) load->abandoned_ = true;
    // A removal hook may create new objects, so a second pass takes those away too. Whatever is
    // still left after that is freed by objects_.clear() without going through Destroy.
    for (int pass = 0; pass < 2 && !objects_.empty(); ++pass) {
        for (auto& scene : scenes_) {
            std::vector<GameObject*> roots;
            roots.swap(scene.roots);  // each root then leaves an empty list: no search per root
            for (GameObject* r : roots)
                if (Exists(r->id())) Destroy(*r);
        }
        ProcessRemovals();
    }
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    // Emptied first so that the sweep only has to free the handles that were stopped earlier; the
    // live ones were destroyed just above.
    sequences_.clear();
    SweepSequences();
    objects_.clear();  // before the subsystems their components talk to
    subsystems_.clear();
    ownedSubsystems_.clear();
    // A newer runtime may have become current in the meantime, and it must stay so.
    if (g_current == this) g_current = nullptr;
}

// Takes effect once; later calls return at the flag. The destructor does not call it, so whoever
// owns the runtime has to call it while the subsystems still exist.
void Runtime::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    prefs_->Save();
    if (prefs_->WaitUntilWritten())
        log_.Debug("Preferences saved on exit");
    else
        log_.Error("Preferences not saved on exit: " + prefs_->troubleText());
    for (Subsystem* s : subsystems_) s->Shutdown(*this);
}

// ---------------------------------------------------------------------------------------------
// Objects

Runtime::SceneRecord* Runtime::SceneById(int id) {
    // The pointer leads into scenes_, so it goes stale as soon as a scene is added or erased.
    for (auto& s : scenes_)
        if (s.id == id) return &s;
    return nullptr;
}

const Runtime::SceneRecord* Runtime::SceneById(int id) const {
    for (const auto& s : scenes_)
        if (s.id == id) return &s;
    return nullptr;
}

void Runtime::AddRoot(GameObject& o) {
    if (SceneRecord* s = SceneById(o.sceneId_)) s->roots.push_back(&o);
}

void Runtime::DropRoot(GameObject& o) {
    // Searches the whole root list. Code that destroys many roots swaps the list out first, so
    // that this search finds it empty.
    if (SceneRecord* s = SceneById(o.sceneId_)) std::erase(s->roots, &o);
}

// Registers the object and decides when it may wake. Under a scene builder it goes to the
// collector and waits for ActivateScene; in a batch it waits for EndBatch; otherwise it is not
// held back, and components attached to it wake at once. The returned reference survives growth of
// the map, which holds the object by pointer.
GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
    uint64_t id = nextObjectId_++;
    auto owned = std::make_unique<GameObject>(*this, id, std::move(name));
    GameObject& o = *owned;
    objects_.emplace(id, std::move(owned));
    if (parent) {
        // Asks the root, not the parent: moving a tree to another scene updates sceneId_ on its
        // root alone, so a child's own value may be out of date.
        o.sceneId_ = parent->Root().gameObject().sceneId_;
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
    } else {
        o.sceneId_ = buildTarget_ >= 0 ? buildTarget_ : activeScene_;
        AddRoot(o);
    }
    if (buildCollector_) {
        o.waitingForBatch_ = true;
        buildCollector_->push_back(&o);
    } else if (batchDepth_ > 0) {
        o.waitingForBatch_ = true;
        batchObjects_.push_back(&o);
    }
    return o;
}

GameObject& Runtime::Create(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    // Holds back every hook until this function returns. The placement below is therefore set
    // before OnWake runs, and it replaces any placement the template gave the object itself.
    // Inside an outer batch the hooks wait for that one.
    Batch batch(*this);
    GameObject& o = CreateObject("", parent);
    if (t) t(o);
    o.transform().SetPositionAndRotation(position, rotation);
    return o;
}

void Runtime::EndBatch() {
    // Only the outermost batch releases objects. A batch opened inside a scene builder never gets
    // past this line, because BuildInto holds the depth above zero.
    if (--batchDepth_ > 0) return;
    std::vector<GameObject*> made;
    // Taken out first, so a hook that opens its own batch fills a fresh list instead of the one
    // being walked.
    made.swap(batchObjects_);
    // Flags are cleared for the whole batch before the first hook runs, so a hook that switches
    // another object of the batch takes effect at once.
    for (GameObject* o : made) o->waitingForBatch_ = false;
    for (GameObject* o : made)
        if (Exists(o->id()) && o->IsActiveInTree()) WakeAndEnable(*o);
}

// Queues the id and leaves the object fully working until ProcessRemovals. A delay is measured in
// scaled time and does not set removing_, so an immediate Remove can still overtake it; the late
// entry then finds no object and does nothing.
void Runtime::Remove(GameObject& object, float delay) {
    if (delay > 0.0f) {
        delayedRemovals_.push_back({time_.time + delay, object.id()});
        return;
    }
    if (object.removing_) return;
    object.removing_ = true;
    removals_.push_back(object.id());
}

void Runtime::KeepAcrossScenes(GameObject& object) {
    GameObject& root = object.transform().Root().gameObject();
    // The scene belongs to the whole tree, so a request for a child moves everything under its
    // root.
    if (&root != &object) log_.Warning("Only a root object can be kept across scenes; keeping its root '" + root.name() + "'");
    if (root.sceneId_ == 0) return;
    // DropRoot and AddRoot both look up the list by sceneId_, so the old entry has to go before
    // the id changes.
    DropRoot(root);
    root.sceneId_ = 0;
    AddRoot(root);
}

// Brings root lists, scene id and activation in line after the parent has changed. `wasActive` is
// the state from before the move, which can no longer be worked out here.
void Runtime::Reparented(GameObject& o, Transform* oldParent, bool wasActive) {
    Transform* now = o.transform_.parent_;
    // Has to run while sceneId_ still names the old scene, since that is where the root entry is.
    if (!oldParent && now) DropRoot(o);
    if (oldParent && !now) {
        // An object cut loose stays in the scene of the tree it left, as told by that tree's root.
        o.sceneId_ = oldParent->Root().gameObject().sceneId_;
        AddRoot(o);
    }
    if (now) o.sceneId_ = now->Root().gameObject().sceneId_;
    bool active = o.IsActiveInTree();
    if (active != wasActive && !o.waitingForBatch_) ActivationChanged(o, active);
}

namespace {
// Matches the first name against the roots and leaves the rest to the object:
// "Canvas/HomePage/Play2" splits into "Canvas" and "HomePage/Play2". Roots may share a name, so a
// failed search below one goes on to the next. A path without a slash gives an empty rest.
GameObject* FindUnder(const std::vector<GameObject*>& roots, std::string_view path) {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* r : roots) {
        if (r->name() != head) continue;
        if (GameObject* found = r->Find(rest)) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* Runtime::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (const SceneRecord* s = SceneById(activeScene_))
        if (GameObject* g = FindUnder(s->roots, path)) return g;
    return FindUnder(scenes_[0].roots, path);
}

std::vector<GameObject*> Runtime::Roots() const {
    std::vector<GameObject*> out;
    // With no active scene the id is 0, which is the kept scene; without this test its roots would
    // be listed twice.
    if (const SceneRecord* s = SceneById(activeScene_); s && activeScene_ != 0) out = s->roots;
    out.insert(out.end(), scenes_[0].roots.begin(), scenes_[0].roots.end());
    return out;
}

// Walks with its own stack, so a parent comes before its children but siblings and roots come last
// to first. The stack holds bare pointers: `visit` must not destroy objects or change the tree.
void Runtime::VisitObjects(const std::function<void(const GameObject&)>& visit) const {
    std::vector<const Transform*> walk;
    for (const GameObject* root : Roots()) walk.push_back(&root->transform());
    while (!walk.empty()) {
        const Transform* t = walk.back();
        walk.pop_back();
        visit(t->gameObject());
        for (const Transform* child : t->children()) walk.push_back(child);
    }
}

// ---------------------------------------------------------------------------------------------
// Activation

void Runtime::CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
    // Parents come before their children, so switching on wakes a tree from the top down.
    out.push_back(&o);
    for (Transform* c : o.transform_.children_) CollectSubtree(c->gameObject(), out);
}

void Runtime::ActivationChanged(GameObject& o, bool nowActive) {
    if (o.waitingForBatch_) return;
    // Each nested call works on its own list, chosen by depth, because a hook below may switch
    // another object and come back here. The lists sit in a deque so that adding a deeper one
    // leaves the reference held by an outer call valid.
    if (subtreeScratch_.size() <= subtreeDepth_) subtreeScratch_.emplace_back().reserve(objects_.size());
    std::vector<GameObject*>& subtree = subtreeScratch_[subtreeDepth_++];
    subtree.clear();
    CollectSubtree(o, subtree);
    for (GameObject* g : subtree) {
        if (g->waitingForBatch_) continue;
        if (nowActive) {
            // A child may be switched off itself, or by a hook earlier in this loop, so being
            // under an active parent is not enough.
            if (g->IsActiveInTree()) WakeAndEnable(*g);
        } else {
            // Goes by index because OnDisabled may attach components and so move the array.
            for (std::size_t i = 0; i < g->components_.size(); ++i)
                if (auto* b = As<Behaviour>(g->components_[i].get()); b && b->live_) GoDormant(*b, true);
        }
    }
    --subtreeDepth_;
}

// Wakes and enables component by component, so the first is already live when the second wakes.
// OnWake runs once in a behaviour's life. If a hook switches the object off, the rest are left for
// the next activation.
void Runtime::WakeAndEnable(GameObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!o.IsActiveInTree()) return;
        auto* b = As<Behaviour>(o.components_[i].get());
        if (!b) continue;
        if (!b->woken_) {
            b->woken_ = true;
            b->OnWake();
        }
        if (b->enabled_ && !b->live_ && o.IsActiveInTree()) GoLive(*b);
    }
}

void Runtime::ComponentAttached(GameObject& o, Behaviour& b) {
    // Counted even when the object is inactive or waiting; Destroy takes the same 1 off again, so
    // the two must stay paired.
    ExpectHooks(b, 1);
    b.OnAttached();
    // Such an object is woken later by WakeAndEnable, which also picks up this component.
    if (o.waitingForBatch_ || !o.IsActiveInTree()) return;
    b.woken_ = true;
    b.OnWake();
    if (b.enabled_ && !b.live_ && o.IsActiveInTree()) GoLive(b);
}

void Runtime::EnabledChanged(Behaviour& b) {
    GameObject& o = b.gameObject();
    // Before the object is awake, enabled_ is merely stored; WakeAndEnable reads it when the time
    // comes.
    if (o.waitingForBatch_ || !o.IsActiveInTree() || !b.woken_) return;
    if (b.enabled_ && !b.live_)
        GoLive(b);
    else if (!b.enabled_ && b.live_)
        GoDormant(b, false);
}

void Runtime::GoLive(Behaviour& b) {
    // Set before the hook, so that a change of enabled_ inside OnEnabled is seen by EnabledChanged
    // as switching off a live behaviour.
    b.live_ = true;
    b.OnEnabled();
    if (!b.live_) return;  // switched off again by its own hook
    // Frame hooks must not come before OnStart, so a behaviour that has not started goes to the
    // queue and RunPendingStarts lists it.
    if (b.started_)
        ListHooks(b);
    else
        pendingStarts_.push_back(&b);
}

// Disabling one behaviour leaves its sequences running; only deactivating or destroying the object
// stops them. Timed calls are not touched in either case. A pending start stays queued and is
// skipped while live_ is false.
void Runtime::GoDormant(Behaviour& b, bool objectDeactivated) {
    b.live_ = false;
    UnlistHooks(b);
    if (objectDeactivated) StopSequencesOf(b);
    b.OnDisabled();
}

void Runtime::ListHooks(Behaviour& b) {
    // A second listing would call the behaviour twice per frame; the flag keeps ListHooks and
    // UnlistHooks paired whatever the order of calls.
    if (b.listed_) return;
    b.listed_ = true;
    if (b.hooks_ & kHookPhysicsStep) physicsHooks_.Add(&b);
    if (b.hooks_ & kHookFrame) frameHooks_.Add(&b);
    if (b.hooks_ & kHookLateFrame) lateHooks_.Add(&b);
}

void Runtime::ExpectHooks(const Behaviour& b, int change) {
    if (b.hooks_ & kHookPhysicsStep) physicsHooks_.Expect(change);
    if (b.hooks_ & kHookFrame) frameHooks_.Expect(change);
    if (b.hooks_ & kHookLateFrame) lateHooks_.Expect(change);
    if (change > 0)
        ++behaviourCount_;
    else if (behaviourCount_ > 0)
        --behaviourCount_;
    // Grows in doubles so that attaching one by one seldom allocates: with capacity for 100, the
    // 101st behaviour reserves 202.
    if (pendingStarts_.capacity() < behaviourCount_) {
        pendingStarts_.reserve(behaviourCount_ * 2);
        startScratch_.reserve(behaviourCount_ * 2);
        timers_.reserve(behaviourCount_ * 2);  // a timed call or two each, in play
    }
}

void Runtime::UnlistHooks(Behaviour& b) {
    if (!b.listed_) return;
    b.listed_ = false;
    if (b.hooks_ & kHookPhysicsStep) physicsHooks_.Remove(&b);
    if (b.hooks_ & kHookFrame) frameHooks_.Remove(&b);
    if (b.hooks_ & kHookLateFrame) lateHooks_.Remove(&b);
}

void Runtime::RunPendingStarts() {
    // A start may enable others; they start in the same pass, before anyone's frame hook.
    for (int round = 0; round < 16 && !pendingStarts_.empty(); ++round) {
        startScratch_.clear();
        // Behaviours enabled by OnStart land in the emptied queue and form the next round.
        startScratch_.swap(pendingStarts_);
        for (Behaviour* b : startScratch_) {
            // A behaviour switched off and on again before its start is queued twice; the started_
            // test drops the second entry.
            if (!b->live_ || b->started_) continue;
            b->started_ = true;
            b->OnStart();
            if (b->live_) ListHooks(*b);
        }
    }
}

template <class Call>
void Runtime::DeliverToLive(GameObject& to, uint32_t hook, Call call) {
    // Being live is enough here: unlike the frame hooks, these can reach a behaviour whose OnStart
    // is still pending. The test is made per component, so one switched off by an earlier call is
    // passed over.
    for (std::size_t i = 0; i < to.components_.size(); ++i)
        if (auto* b = As<Behaviour>(to.components_[i].get()); b && b->live_ && (b->hooks_ & hook)) call(*b);
}

void Runtime::DeliverTriggerEntered(GameObject& to, Collider& other) {
    DeliverToLive(to, kHookTrigger, [&](Behaviour& b) { b.OnTriggerEntered(other); });
}

void Runtime::DeliverTriggerLeft(GameObject& to, Collider& other) {
    DeliverToLive(to, kHookTrigger, [&](Behaviour& b) { b.OnTriggerLeft(other); });
}

void Runtime::DeliverContact(GameObject& to, const Contact& contact) {
    DeliverToLive(to, kHookContact, [&](Behaviour& b) { b.OnContact(contact); });
}

// ---------------------------------------------------------------------------------------------
// Timed calls and sequences

void Runtime::ScheduleCall(Behaviour& b, void (Behaviour::*op)(), float seconds) {
    // A negative delay counts as zero. The order number breaks ties, so calls due at the same
    // moment run in the order they were made.
    timers_.push_back({time_.time + std::max(0.0f, seconds), nextTimerOrder_++, &b, op});
    std::push_heap(timers_.begin(), timers_.end(), std::greater<>{});
    ++b.pendingCalls_;
}

void Runtime::RunTimedCalls() {
    // If the next number is 7 at the start, a call made during this pass gets 7 or more, and
    // reaching it ends the pass. A call that reschedules itself with zero delay thus runs once per
    // frame instead of forever.
    const uint64_t before = nextTimerOrder_;  // calls made by these calls wait for the next frame
    while (!timers_.empty()) {
        const TimedCall& top = timers_.front();
        if (top.due > time_.time + kTimeSlack || top.order >= before) break;
        // Copied out before the pop, since the call may schedule others and move the heap's
        // storage.
        TimedCall c = top;
        std::pop_heap(timers_.begin(), timers_.end(), std::greater<>{});
        timers_.pop_back();
        if (!c.target) continue;
        --c.target->pendingCalls_;
        (c.target->*c.op)();
    }
}

void Runtime::DropCallsOf(Behaviour& b) {
    if (b.pendingCalls_ == 0) return;
    for (auto& c : timers_)
        if (c.target == &b) c.target = nullptr;
    b.pendingCalls_ = 0;
}

// Turns a relative wait into a deadline: 2 seconds asked for at time 10 becomes `until` 12.
// Clearing waitPending keeps the start time from being added twice. The frame number keeps the
// sequence from resuming in the frame that set the wait.
void Runtime::StampWait(Sequence::promise_type& p) {
    if (!p.waitPending) return;
    p.waitPending = false;
    p.wait.setOnFrame = time_.frameCount;
    if (p.wait.kind == WaitKind::Seconds) p.wait.until += time_.time;
    if (p.wait.kind == WaitKind::RealSeconds) p.wait.until += time_.realTime;
}

// Runs the first step at once, inside the caller, and leaves the rest to RunSequences. An owner on
// an inactive object is refused with a warning. Handle ownership passes to sequences_ here.
void Runtime::StartSequence(Behaviour* owner, Sequence s) {
    if (!s.valid()) return;
    if (owner && !owner->gameObject().IsActiveInTree()) {
        log_.Warning("A sequence cannot start on the inactive object '" + owner->gameObject().name() + "'");
        return;
    }
    Sequence::Handle h = s.Release();
    if (owner) ++owner->sequences_;
    sequences_.push_back({h, owner, owner ? &owner->gameObject() : nullptr});
    std::size_t index = sequences_.size() - 1;
    h.resume();
    // The entry may have moved while the first step ran (it could start others).
    if (!sequences_[index].handle) return;  // stopped from inside its first step
    if (h.done()) {
        if (owner) --owner->sequences_;
        // The entry is emptied, not erased, because RunSequences may be walking the list by index;
        // the sweep removes it.
        sequences_[index].owner = nullptr;
        sequences_[index].handle = {};
        h.destroy();
    } else {
        StampWait(h.promise());
    }
}

void Runtime::StartTask(Task task) { StartSequence(nullptr, std::move(task)); }

// Detaches the entries and parks their handles. The owner's count is zeroed here, which is why the
// code after a resume returns early on an empty handle instead of decrementing again.
void Runtime::StopSequencesOf(Behaviour& b) {
    if (b.sequences_ == 0) return;
    for (auto& s : sequences_)
        if (s.owner == &b && s.handle) {
            // Destroyed in the sweep: it may be the very sequence that is running now.
            s.owner = nullptr;
            s.object = nullptr;
            stoppedHandles_.push_back(s.handle);
            s.handle = {};
        }
    b.sequences_ = 0;
}

void Runtime::RunSequences() {
    // Fixed at the start: sequences started during this pass have already taken their first step
    // and wait for the next frame.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Entries are looked up by index again after each resume, since the step may add sequences
        // and move the vector.
        Sequence::Handle h = sequences_[i].handle;
        if (!h) continue;
        Wait& w = h.promise().wait;
        bool due = false;
        // A sequence started by a hook in frame 7 is stamped 7, so it can resume in frame 8 at the
        // earliest, even for a wait of zero seconds.
        if (time_.frameCount > w.setOnFrame) {
            switch (w.kind) {
                case WaitKind::None:
                case WaitKind::NextFrame: due = true; break;
                case WaitKind::Seconds: due = time_.time + kTimeSlack >= w.until; break;
                case WaitKind::RealSeconds: due = time_.realTime + kTimeSlack >= w.until; break;
                case WaitKind::Until: due = !w.condition || w.condition(); break;
            }
        }
        if (!due) continue;
        h.resume();
        if (!sequences_[i].handle) continue;  // stopped while it ran
        if (h.done()) {
            if (Behaviour* owner = sequences_[i].owner) --owner->sequences_;
            sequences_[i].handle = {};
            sequences_[i].owner = nullptr;
            h.destroy();
        } else {
            StampWait(h.promise());
        }
    }
    SweepSequences();
}

// Must not run from inside a sequence's own step, as destroying a coroutine that is not suspended
// is undefined. Finished sequences were destroyed already and have just an empty entry; stopped
// ones are freed from stoppedHandles_.
void Runtime::SweepSequences() {
    std::erase_if(sequences_, [](const RunningSequence& s) { return !s.handle; });
    for (auto h : stoppedHandles_) h.destroy();
    stoppedHandles_.clear();
}

// ---------------------------------------------------------------------------------------------
// Removal

void Runtime::Destroy(GameObject& root) {
    // A kept list per depth, as for switches: a hook may destroy another object while this one goes.
    if (subtreeScratch_.size() <= subtreeDepth_) subtreeScratch_.emplace_back().reserve(objects_.size());
    std::vector<GameObject*>& subtree = subtreeScratch_[subtreeDepth_++];
    subtree.clear();
    CollectSubtree(root, subtree);
    // Everything in the tree goes dormant before the first OnRemoved, so OnDisabled hooks still
    // find the whole tree in place.
    if (root.IsActiveInTree() && !root.waitingForBatch_) {
        for (GameObject* g : subtree)
            for (std::size_t i = 0; i < g->components_.size(); ++i)
                if (auto* b = As<Behaviour>(g->components_[i].get()); b && b->live_) GoDormant(*b, true);
    }
    bool unstarted = false;
    for (GameObject* g : subtree) {
        // Also keeps a Remove from inside these hooks from queueing the object again.
        g->removing_ = true;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = As<Behaviour>(g->components_[i].get());
            if (!b) continue;
            // A behaviour that never woke gets no removal hook either, so OnWake and OnRemoved
            // come in pairs.
            if (b->woken_) b->OnRemoved();
            UnlistHooks(*b);
            ExpectHooks(*b, -1);
            StopSequencesOf(*b);
            DropCallsOf(*b);
            unstarted |= !b->started_;
        }
    }
    // Needs the objects, since it reads removing_ through each behaviour, so it has to come before
    // they are erased. The flag saves the search when everything here had started.
    if (unstarted)
        std::erase_if(pendingStarts_, [](Behaviour* b) { return b->gameObject().removing_; });
    if (root.transform_.parent_)
        root.transform_.DetachFromParent();
    else
        DropRoot(root);
    for (GameObject* g : subtree) {
        // Links are cut first, so no transform is left pointing at a relative erased earlier in
        // this loop.
        g->transform_.children_.clear();
        g->transform_.parent_ = nullptr;
        objects_.erase(g->id());
    }
    --subtreeDepth_;
}

void Runtime::ProcessRemovals() {
    if (!delayedRemovals_.empty()) {
        for (auto& d : delayedRemovals_)
            if (d.due <= time_.time + kTimeSlack) {
                if (auto it = objects_.find(d.id); it != objects_.end()) Remove(*it->second);
                // Marks the entry as handled, whether or not the object was still there; the erase
                // below collects the marks.
                d.id = 0;
            }
        std::erase_if(delayedRemovals_, [](const DelayedRemoval& d) { return d.id == 0; });
    }
    // Repeats until nothing is queued, so a removal asked for by a removal hook happens in the
    // same frame. Ids are looked up afresh, because a child may already have gone with its parent.
    while (!removals_.empty()) {
        std::vector<uint64_t> ids;
        ids.swap(removals_);
        for (uint64_t id : ids)
            if (auto it = objects_.find(id); it != objects_.end()) Destroy(*it->second);
    }
    SweepSequences();
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Runtime::UnknownScene(std::string_view name) {
    log_.Error("Scene '" + std::string(name) + "' cannot be loaded: there is no scene of that name");
}

bool Runtime::LoadScene(std::string_view name) {
    if (!SceneRegistry::Has(name)) {
        UnknownScene(name);
        return false;
    }
    // One slot, so the last request in a frame wins. True means the load is queued; the scene
    // changes at the end of the frame.
    pendingLoad_ = std::string(name);
    return true;
}

std::shared_ptr<SceneLoad> Runtime::LoadSceneInBackground(std::string_view name, bool allowActivation) {
    if (!SceneRegistry::Has(name)) {
        UnknownScene(name);
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->name_ = std::string(name);
    load->allowActivation_ = allowActivation;
    // Shared between the runtime and the caller, who follows progress through it and may keep it
    // after the load is finished or abandoned.
    backgroundLoads_.push_back(load);
    return load;
}

bool Runtime::LoadSceneNow(std::string_view name) {
    const SceneBuilder* builder = SceneRegistry::Find(name);
    if (!builder) {
        UnknownScene(name);
        return false;
    }
    int id = nextSceneId_++;
    // The record must exist before the builder runs, because AddRoot drops a root whose scene it
    // cannot find.
    scenes_.push_back({id, std::string(name), {}});
    std::vector<GameObject*> built;
    SceneBuilder copy = *builder;  // a builder may register scenes of its own
    // The old scene goes first, so during the build activeScene_ is 0 and Find sees just the kept
    // objects. In a background load the old scene is still active and Find searches that.
    UnloadActiveScene();
    BuildInto(id, copy, built);
    ActivateScene(id, std::string(name), built);
    return true;
}

// Points new objects at the given scene and collects them in `built`, all waiting. The depth is
// lowered directly and not through EndBatch, so nothing wakes here: that is left to ActivateScene.
// Earlier target and collector are put back, so builds can nest.
void Runtime::BuildInto(int sceneId, const SceneBuilder& builder, std::vector<GameObject*>& built) {
    frameStats_.last.builtScene = true;
    HeapTrace(false);  // building a scene is not play
    int oldTarget = buildTarget_;
    auto* oldCollector = buildCollector_;
    buildTarget_ = sceneId;
    buildCollector_ = &built;
    ++batchDepth_;
    builder(*this);
    --batchDepth_;
    buildTarget_ = oldTarget;
    buildCollector_ = oldCollector;
}

void Runtime::UnloadActiveScene() {
    HeapTrace(false);  // nor is changing scenes
    if (activeScene_ == 0) return;
    // Told while the scene's objects still exist, so a subsystem can let go of them.
    for (Subsystem* s : subsystems_) s->SceneUnloading(*this, activeScene_);
    if (SceneRecord* old = SceneById(activeScene_)) {
        // Taken out whole, so each root's removal is quick: unloading is linear in the objects.
        std::vector<GameObject*> roots;
        roots.swap(old->roots);
        for (GameObject* r : roots)
            if (Exists(r->id())) Destroy(*r);
    }
    ProcessRemovals();
    int oldId = activeScene_;
    std::erase_if(scenes_, [oldId](const SceneRecord& s) { return s.id == oldId; });
    activeScene_ = 0;
}

void Runtime::ActivateScene(int sceneId, const std::string& name, std::vector<GameObject*>& built) {
    for (std::vector<GameObject*>& level : subtreeScratch_) level.reserve(objects_.size());
    // Set before any hook runs, so objects that OnWake creates land in the new scene.
    activeScene_ = sceneId;
    activeSceneName_ = name;
    ++sceneLoadCount_;
    // The whole scene is released before the first wake, so a hook may switch any object of it.
    for (GameObject* o : built) o->waitingForBatch_ = false;
    for (GameObject* o : built)
        if (Exists(o->id()) && o->IsActiveInTree()) WakeAndEnable(*o);
    // Comes after waking, so subsystems see the scene with its behaviours attached and enabled.
    for (Subsystem* s : subsystems_) s->SceneActivated(*this, sceneId);
    Sequence::promise_type::KeepFramesAhead();
    // Room to collect what a switch turns on or off, a few switches deep (a hook that switches).
    if (subtreeDepth_ == 0) {
        constexpr std::size_t kDepthsAhead = 4;
        if (subtreeScratch_.size() < kDepthsAhead) subtreeScratch_.resize(kDepthsAhead);
        for (auto& scratch : subtreeScratch_) scratch.reserve(objects_.size());
    }
    log_.Debug("Scene loaded: " + name);
}

// Moves each load on by one stage per frame: build, then world placements 32 objects at a time,
// then activation. The whole build happens within one frame. A load that may not activate rests at
// 0.9 until allowed.
void Runtime::AdvanceLoads() {
    constexpr std::size_t kSlice = 32;  // objects made ready per frame
    for (std::size_t i = 0; i < backgroundLoads_.size(); ++i) {
        std::shared_ptr<SceneLoad> load = backgroundLoads_[i];
        if (!load->built_) {
            const SceneBuilder* builder = SceneRegistry::Find(load->name_);
            load->stagingScene_ = nextSceneId_++;
            scenes_.push_back({load->stagingScene_, load->name_, {}});
            screen_.Hold();  // the screen on show stays as it is until this scene is shown
            if (builder) {
                SceneBuilder copy = *builder;
                BuildInto(load->stagingScene_, copy, load->objects_);
            }
            // The orientation asked for by the builder is kept with the load and applied when the
            // scene is shown.
            load->orientation_ = screen_.Release();
            load->built_ = true;
        } else if (load->prepared_ < load->objects_.size()) {
            // Work out every world placement now, so activation itself is quick.
            std::size_t end = std::min(load->objects_.size(), load->prepared_ + kSlice);
            for (std::size_t k = load->prepared_; k < end; ++k)
                if (Exists(load->objects_[k]->id())) load->objects_[k]->transform().localToWorld();
            load->prepared_ = end;
        } else if (load->allowActivation_) {
            UnloadActiveScene();
            if (load->orientation_) screen_.SetOrientation(*load->orientation_);
            ActivateScene(load->stagingScene_, load->name_, load->objects_);
            load->objects_.clear();
            load->progress_ = 1.0f;
            load->done_ = true;
            backgroundLoads_.erase(backgroundLoads_.begin() + static_cast<std::ptrdiff_t>(i));
            // Other loads of this frame belonged to the scene that just went.
            AbandonLoads();
            // The list has just been emptied, so the loop cannot go on.
            return;
        }
        // Both counts round up. For 70 objects there are 3 slices, and progress reads 0.225 after
        // the build, then 0.45, 0.675 and 0.9. An empty scene has 0 of 0 slices and reads 0.9 at
        // once.
        std::size_t slices = (load->objects_.size() + kSlice - 1) / kSlice;
        std::size_t doneSlices = (load->prepared_ + kSlice - 1) / kSlice;
        // Exactly 0.9 once everything is ready: loaders wait for "not below 0.9".
        load->progress_ = doneSlices == slices
                              ? 0.9f
                              : 0.9f * static_cast<float>(1 + doneSlices) / static_cast<float>(1 + slices);
    }
}

void Runtime::AbandonLoads() {
    for (auto& load : backgroundLoads_) {
        load->abandoned_ = true;
        // A load not yet built has neither objects nor a staging scene, so the flag is all it
        // needs.
        if (!load->built_) continue;
        for (GameObject* o : load->objects_)
            if (Exists(o->id()) && !o->transform_.parent_) Destroy(*o);
        int id = load->stagingScene_;
        std::erase_if(scenes_, [id](const SceneRecord& s) { return s.id == id; });
    }
    backgroundLoads_.clear();
}

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::RemoveSubsystem(Subsystem* s) { std::erase(subsystems_, s); }

void Runtime::Frame(float realSeconds) {
    const double started = NowSeconds();
    const uint64_t allocationsBefore = HeapAllocationsOfThisThread();
    const int sceneBefore = activeScene_;
    // The scene's own loading and first frame are left out of the trace; building or unloading
    // later in this frame turns it off again.
    HeapTrace(activeScene_ == statsScene_ && frameStats_.framesSinceLoad >= 0);  // a play frame, unless it loads
    frameStats_.last.drawCallsPerEye = -1;
    frameStats_.last.builtScene = false;
    realSeconds = std::max(0.0f, realSeconds);
    time_.unscaledDeltaTime = realSeconds;
    time_.realTime += realSeconds;
    // The cap applies before scaling: a 0.5 s hitch with a cap of 0.1 and a time scale of 2
    // advances the game by 0.2 s. realTime takes the full 0.5.
    const float dt = std::min(realSeconds, time_.maxDeltaTime) * time_.timeScale;
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;

    input_.BeginFrame(realSeconds);
    for (Subsystem* s : subsystems_) s->BeginFrame(*this);
    // Starts run here for what the last frame or input enabled, and again before the frame hooks
    // for what physics enabled.
    RunPendingStarts();

    const float step = time_.physicsStep;
    // Rounded up: a cap of 0.05 s with a 0.02 s step allows 3 steps.
    const int maxSteps = static_cast<int>(std::ceil(time_.maxDeltaTime / step));
    physicsAccumulator_ += dt;
    int steps = 0;
    // Time left over carries to the next frame. With a 0.02 step, a frame of 0.05 makes 2 steps
    // and leaves 0.01; another 0.05 then makes 3. The slack lets a sum that is a rounding error
    // short still count as a full step.
    while (physicsAccumulator_ + kTimeSlack >= step && steps < maxSteps) {
        physicsAccumulator_ -= step;
        ++steps;
        // Physics hooks read the fixed step as deltaTime; the frame's own value is put back after
        // each step.
        time_.deltaTime = step;
        time_.inPhysicsStep = true;
        physicsHooks_.ForEach([](Behaviour& b) { b.OnPhysicsStep(); });
        for (Subsystem* s : subsystems_) s->PhysicsStep(*this, step);
        time_.inPhysicsStep = false;
        time_.deltaTime = dt;
    }
    // At the limit, at most one step of backlog is kept, so a slow stretch does not pile up work
    // for later frames.
    if (steps == maxSteps) physicsAccumulator_ = std::min(physicsAccumulator_, static_cast<double>(step));
    // A step taken on the slack can leave a tiny negative remainder.
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;

    RunPendingStarts();
    frameHooks_.ForEach([](Behaviour& b) { b.OnFrame(); });
    RunTimedCalls();
    RunSequences();
    lateHooks_.ForEach([](Behaviour& b) { b.OnLateFrame(); });
    for (Subsystem* s : subsystems_) s->LateFrame(*this);

    ProcessRemovals();
    AdvanceLoads();
    if (!pendingLoad_.empty()) {
        std::string name;
        // Emptied before loading, so a LoadScene call from the new scene's hooks is kept for the
        // next frame.
        name.swap(pendingLoad_);
        AbandonLoads();
        LoadSceneNow(name);
    }
    physicsHooks_.Settle();
    frameHooks_.Settle();
    lateHooks_.Settle();
    // Taken before EndFrame, so simulationMs leaves that work out while frameMs includes it.
    const double simulated = NowSeconds();
    for (Subsystem* s : subsystems_) s->EndFrame(*this);
    RecordFrameCost(started, simulated, allocationsBefore, sceneBefore);
}

void Runtime::RecordFrameCost(double started, double simulated, uint64_t allocationsBefore, int sceneBefore) {
    FrameStats& st = frameStats_;
    FrameCost& c = st.last;
    // Read first, so the bookkeeping below is not charged to the frame.
    c.allocations = static_cast<int64_t>(HeapAllocationsOfThisThread() - allocationsBefore);
    HeapTrace(false);
    const double ended = NowSeconds();
    c.frameMs = static_cast<float>((ended - started) * 1000.0);
    c.simulationMs = static_cast<float>((simulated - started) * 1000.0);
    st.allocationsCounted = HeapCounting();
    // Load frames go into the history too; only the worst figures leave them out.
    st.history[static_cast<std::size_t>(st.next)] = c;
    st.next = (st.next + 1) % FrameStats::kHistory;
    // A scene's start is the frame that built it (when a frame did) and the first frame it ran:
    // the worst figures are kept over the frames after that.
    if (activeScene_ != statsScene_) {
        statsScene_ = activeScene_;
        // A scene loaded within this frame starts at -1: its first own frame brings the count to 0
        // and is skipped, the next reaches 1 and is measured. A scene loaded between frames has
        // just run its first frame, so it starts at 0.
        st.framesSinceLoad = activeScene_ != sceneBefore ? -1 : 0;
        st.worst = FrameCost{};
        return;
    }
    if (++st.framesSinceLoad < 1 || c.builtScene) return;
    // Each maximum is kept on its own, so the worst figures need not come from the same frame.
    st.worst.frameMs = std::max(st.worst.frameMs, c.frameMs);
    st.worst.simulationMs = std::max(st.worst.simulationMs, c.simulationMs);
    st.worst.allocations = std::max(st.worst.allocations, c.allocations);
    st.worst.drawCallsPerEye = std::max(st.worst.drawCallsPerEye, c.drawCallsPerEye);
}

}  // namespace engine
