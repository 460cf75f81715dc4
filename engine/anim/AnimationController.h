#pragma once
// A small state graph that picks which clip an object plays: an enemy idles, attacks when the
// game pulls the "attack" trigger, and goes back to idling when the attack clip has finished.
//
//   auto& anim = bat.Add<AnimationController>();
//   anim.AddState("Idle", idle);                 // the first state is the default
//   anim.AddState("Attack", attack, 1.5f);
//   anim.AddTransition("Idle", "Attack").WhenTrigger("attack");
//   anim.AddTransition("Attack", "Idle").WhenFinished();
//   anim.AddTransitionFromAny("Dead").WhenBool("dead", true);
//
// Each frame, while enabled and active: at most one transition is taken (those from any state
// first, then those from the current state, each in the order added), then the current clip moves
// on by the scaled frame time times the state's speed, fires its events and sets the pose.
// Switching states is immediate and starts the new clip from its beginning.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/object/Behaviour.h"

namespace engine {

enum class IntCompare { Equals, NotEqual, Greater, Less };

class AnimationController : public Behaviour {
public:
    // Conditions all have to hold. Naming a parameter in a condition declares it with that kind.
    class Transition {
    public:
        Transition& WhenInteger(std::string_view parameter, IntCompare compare, int value);
        Transition& WhenBool(std::string_view parameter, bool value);
        // Taking the transition resets the trigger, so one SetTrigger causes one transition.
        Transition& WhenTrigger(std::string_view parameter);
        // Only once the current clip has reached its end (a looping clip: completed a loop).
        Transition& WhenFinished();

    private:
        friend class AnimationController;
        enum class Test { Equals, NotEqual, Greater, Less, IsTrue, IsFalse, Trigger };
        struct Condition {
            int parameter;  // index into the controller's parameters; -1 never holds
            Test test;
            int value;
        };
        Transition& Add(std::string_view parameter, int kind, Test test, int value);

        AnimationController* owner_ = nullptr;
        int from_ = -1;  // -1: from any state
        int to_ = -1;    // -1: broken (an unknown state was named); never taken
        bool whenFinished_ = false;
        std::vector<Condition> conditions_;
    };

    // A state without a clip holds the pose and counts as finished at once. Speed 0 or less
    // holds still.
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
    bool SetDefaultState(std::string_view name);
    // The returned transition stays valid as more are added. An unknown state name is logged
    // and gives a transition that is never taken.
    Transition& AddTransition(std::string_view from, std::string_view to);
    Transition& AddTransitionFromAny(std::string_view to);  // never into the state already playing

    // Parameters are made by their first Set (or by a condition). Using one as another kind
    // is logged and ignored; reading one that does not exist gives 0 or false.
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Jumps to a state at once, from the start of its clip; false (and a log line) when unknown.
    bool Play(std::string_view state);
    // Empty until the first state is entered (when the object wakes, or its first frame).
    const std::string& currentState() const;
    float normalizedTime() const { return playback_.normalizedTime(); }
    bool currentClipFinished() const { return playback_.finished(); }

    void OnWake() override;
    void OnFrame() override;

private:
    enum Kind : int { kInteger, kBool, kTrigger };
    struct Parameter {
        std::string name;
        Kind kind;
        int value;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed;
    };

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // The parameter's index, made when missing; -1 when it exists with another kind.
    int Declare(std::string_view name, Kind kind);
    void Enter(int state);
    bool Holds(const Transition& t) const;
    void TakeTransition();
    Transition& NewTransition(int from, int to);

    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    std::deque<Transition> transitions_;
    int default_ = -1;
    int current_ = -1;
    ClipPlayback playback_{*this};
};

}  // namespace engine
