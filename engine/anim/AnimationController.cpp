/*
 * Runs a state graph on plain indices into states_ and parameters_, with -1 meaning not found, any
 * state or broken, depending on the field. Conditions and setters both go through Declare, so they
 * agree on a parameter's kind. OnFrame has TakeTransition test candidates with Holds and switch
 * through Enter, before playback_ advances and poses. States have to be added before a transition
 * or Play names them, since names are looked up at the call.
 */
#include "engine/anim/AnimationController.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// The case numbers follow Kind: kInteger is 0, kBool 1, kTrigger 2. Reordering that enum without
// this switch would make Declare's error name the wrong kind.
const char* KindName(int kind) {
    switch (kind) {
        case 0: return "an integer";
        case 1: return "a bool";
        default: return "a trigger";
    }
}
}  // namespace

// --- Transitions --------------------------------------------------------------------------

AnimationController::Transition& AnimationController::Transition::Add(std::string_view parameter, int kind,
                                                                       Test test, int value) {
    // The parameter is kept by index, which stays right because parameters_ only grows. A kind
    // clash stores -1, and Holds then refuses the whole transition.
    conditions_.push_back(Condition{owner_->Declare(parameter, static_cast<Kind>(kind)), test, value});
    return *this;
}

AnimationController::Transition& AnimationController::Transition::WhenInteger(std::string_view parameter,
                                                                               IntCompare compare, int value) {
    Test test = Test::Equals;
    switch (compare) {
        case IntCompare::Equals: test = Test::Equals; break;
        case IntCompare::NotEqual: test = Test::NotEqual; break;
        case IntCompare::Greater: test = Test::Greater; break;
        case IntCompare::Less: test = Test::Less; break;
    }
    return Add(parameter, kInteger, test, value);
}

AnimationController::Transition& AnimationController::Transition::WhenBool(std::string_view parameter, bool value) {
    return Add(parameter, kBool, value ? Test::IsTrue : Test::IsFalse, 0);
}

AnimationController::Transition& AnimationController::Transition::WhenTrigger(std::string_view parameter) {
    return Add(parameter, kTrigger, Test::Trigger, 0);
}

AnimationController::Transition& AnimationController::Transition::WhenFinished() {
    whenFinished_ = true;
    return *this;
}

// --- The graph ----------------------------------------------------------------------------

void AnimationController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    if (FindState(name) >= 0) {
        log().Error("Animation: " + gameObject().Path() + " already has a state " + name);
        return;
    }
    // Comes before the move below, after which clip.get() would give null.
    playback_.MakeRoomFor(clip.get());
    states_.push_back(State{std::move(name), std::move(clip), speed});
    if (default_ < 0) default_ = 0;
}

bool AnimationController::SetDefaultState(std::string_view name) {
    const int s = FindState(name);
    if (s < 0) {
        log().Error("Animation: " + gameObject().Path() + " has no state " + std::string(name));
        return false;
    }
    default_ = s;
    return true;
}

AnimationController::Transition& AnimationController::NewTransition(int from, int to) {
    Transition& t = transitions_.emplace_back();
    t.owner_ = this;
    t.from_ = from;
    t.to_ = to;
    return t;
}

AnimationController::Transition& AnimationController::AddTransition(std::string_view from, std::string_view to) {
    const int f = FindState(from);
    const int t = FindState(to);
    if (f < 0 || t < 0) {
        log().Error("Animation: " + gameObject().Path() + " has no state " + std::string(f < 0 ? from : to) +
                    " for a transition");
        // A -1 in from_ alone would read as "from any state", so a misspelt from would make a
        // transition taken from everywhere. Setting to_ to -1 as well makes Holds refuse it.
        return NewTransition(-1, -1);
    }
    return NewTransition(f, t);
}

AnimationController::Transition& AnimationController::AddTransitionFromAny(std::string_view to) {
    const int t = FindState(to);
    if (t < 0) log().Error("Animation: " + gameObject().Path() + " has no state " + std::string(to) + " for a transition");
    return NewTransition(-1, t);
}

int AnimationController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// --- Parameters ---------------------------------------------------------------------------

int AnimationController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The first use fixes a parameter's kind for good. A new one starts at 0, which reads as 0, false
// or not set. After SetBool("dead", true), a SetInteger("dead", 3) is logged and leaves the stored
// 1 in place.
int AnimationController::Declare(std::string_view name, Kind kind) {
    const int p = FindParameter(name);
    if (p < 0) {
        parameters_.push_back(Parameter{std::string(name), kind, 0});
        return static_cast<int>(parameters_.size()) - 1;
    }
    if (parameters_[p].kind != kind) {
        log().Error("Animation: parameter " + std::string(name) + " of " + gameObject().Path() + " is " +
                    KindName(parameters_[p].kind) + ", not " + KindName(kind));
        return -1;
    }
    return p;
}

void AnimationController::SetInteger(std::string_view name, int value) {
    if (const int p = Declare(name, kInteger); p >= 0) parameters_[p].value = value;
}

// The getters use FindParameter, so unlike the setters they neither create a parameter nor log a
// kind clash.
int AnimationController::GetInteger(std::string_view name) const {
    const int p = FindParameter(name);
    return p >= 0 && parameters_[p].kind == kInteger ? parameters_[p].value : 0;
}

void AnimationController::SetBool(std::string_view name, bool value) {
    if (const int p = Declare(name, kBool); p >= 0) parameters_[p].value = value ? 1 : 0;
}

bool AnimationController::GetBool(std::string_view name) const {
    const int p = FindParameter(name);
    return p >= 0 && parameters_[p].kind == kBool && parameters_[p].value != 0;
}

void AnimationController::SetTrigger(std::string_view name) {
    if (const int p = Declare(name, kTrigger); p >= 0) parameters_[p].value = 1;
}

void AnimationController::ResetTrigger(std::string_view name) {
    if (const int p = Declare(name, kTrigger); p >= 0) parameters_[p].value = 0;
}

bool AnimationController::IsTriggerSet(std::string_view name) const {
    const int p = FindParameter(name);
    return p >= 0 && parameters_[p].kind == kTrigger && parameters_[p].value != 0;
}

// --- Playing ------------------------------------------------------------------------------

const std::string& AnimationController::currentState() const {
    static const std::string none;
    return current_ >= 0 ? states_[current_].name : none;
}

bool AnimationController::Play(std::string_view state) {
    const int s = FindState(state);
    if (s < 0) {
        log().Error("Animation: " + gameObject().Path() + " has no state " + std::string(state) + " to play");
        return false;
    }
    Enter(s);
    return true;
}

// Entering the current state again restarts its clip. Start bumps the playback's generation, so
// when an event calls Play during Advance, the old clip's remaining events are dropped.
void AnimationController::Enter(int state) {
    current_ = state;
    playback_.Start(states_[state].clip);
}

bool AnimationController::Holds(const Transition& t) const {
    if (t.to_ < 0) return false;
    // A transition from any state is refused while its target is playing; otherwise a bool left
    // true would restart the clip every frame. One with a named source only needs that state to be
    // current, so Attack to Attack is allowed and restarts the clip.
    if (t.from_ < 0 ? t.to_ == current_ : t.from_ != current_) return false;
    if (t.whenFinished_ && !playback_.finished()) return false;
    for (const Transition::Condition& c : t.conditions_) {
        if (c.parameter < 0) return false;
        const int v = parameters_[c.parameter].value;
        bool ok = false;
        switch (c.test) {
            case Transition::Test::Equals: ok = v == c.value; break;
            case Transition::Test::NotEqual: ok = v != c.value; break;
            case Transition::Test::Greater: ok = v > c.value; break;
            case Transition::Test::Less: ok = v < c.value; break;
            case Transition::Test::IsTrue:
            case Transition::Test::Trigger: ok = v != 0; break;
            case Transition::Test::IsFalse: ok = v == 0; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Pass 0 looks at transitions from any state and pass 1 at the rest. With Idle to Attack added
// before any to Dead, Dead still wins when both hold.
void AnimationController::TakeTransition() {
    const Transition* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (const Transition& t : transitions_) {
            if ((t.from_ < 0) != (pass == 0) || !Holds(t)) continue;
            chosen = &t;
            break;
        }
    }
    if (!chosen) return;
    // Only the chosen transition's triggers are cleared; a trigger on one that was not taken stays
    // set and can count on a later frame.
    for (const Transition::Condition& c : chosen->conditions_)
        if (c.test == Transition::Test::Trigger) parameters_[c.parameter].value = 0;
    Enter(chosen->to_);
}

// A Play made before waking has already set current_ and is kept. OnFrame repeats the default
// entry for states added after this ran.
void AnimationController::OnWake() {
    if (current_ < 0 && default_ >= 0) Enter(default_);
}

void AnimationController::OnFrame() {
    if (current_ < 0) {
        if (default_ < 0) return;
        Enter(default_);
    }
    // The choice comes before the clip moves, so it sees the finished state left by the previous
    // frame: a clip that ends in this frame's Advance shows its last pose, and WhenFinished acts
    // on the next frame.
    TakeTransition();
    // The speed is that of the state just entered: 0.02 s at speed 1.5 moves the clip 0.03 s.
    playback_.Advance(time().deltaTime * states_[current_].speed);
    // An event may have paused the object; then the pose stays as it is.
    if (isActiveAndEnabled()) playback_.ApplyPose();
}

}  // namespace engine
