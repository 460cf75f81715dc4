#pragma once
// A component with an enabled flag and the engine's hooks. The system's classes derive from it.
//
// Hooks are public virtuals; the engine finds out at Add<T>() which of the per-frame ones a class
// overrides and lists it only for those, so a behaviour with no frame hook costs nothing per frame.
#include <cstdint>
#include <type_traits>

#include "engine/object/Component.h"
#include "engine/time/Sequence.h"

namespace engine {

class Collider;
struct Contact;
struct Time;
class Input;
class Log;
class Preferences;
class Random;

enum HookBits : uint32_t {
    kHookPhysicsStep = 1u << 0,
    kHookFrame = 1u << 1,
    kHookLateFrame = 1u << 2,
    kHookTrigger = 1u << 3,
    kHookContact = 1u << 4,
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the tree: the hooks are being called.
    bool isActiveAndEnabled() const { return live_; }

    // --- Hooks --------------------------------------------------------------------------------
    // Once, as it is attached, its object on or off: for what must exist before play (a
    // subsystem), never for game logic.
    virtual void OnAttached() {}
    virtual void OnWake() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisabled() {}
    virtual void OnRemoved() {}
    virtual void OnTriggerEntered(Collider&) {}
    virtual void OnTriggerLeft(Collider&) {}
    virtual void OnContact(const Contact&) {}

    // Calls op on this behaviour after `seconds` of scaled time. Never cancelled; still runs while
    // the object is inactive; dropped if the object is removed first.
    template <class T>
    void CallLater(void (T::*op)(), float seconds) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        ScheduleCall(static_cast<void (Behaviour::*)()>(op), seconds);
    }
    // Runs the sequence's first step at once; it then resumes as its waits end. It stops when the
    // object is switched inactive or removed.
    void StartSequence(Sequence sequence);
    void StopAllSequences();
    int runningSequences() const { return sequences_; }

    uint32_t hooks() const { return hooks_; }
    uint64_t serial() const { return serial_; }

protected:
    const Time& time() const;
    Input& input() const;
    Log& log() const;
    Preferences& prefs() const;
    Random& random() const;

private:
    friend class GameObject;
    friend class Runtime;
    friend class HookList;
    void ScheduleCall(void (Behaviour::*op)(), float seconds);

    uint64_t serial_ = 0;
    uint32_t hooks_ = 0;
    int pendingCalls_ = 0;
    int sequences_ = 0;
    bool enabled_ = true;
    bool woken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool listed_ = false;  // in the per-frame hook lists
};

// Which per-frame hooks T overrides, worked out from the declared types of its members.
template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>) m |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>) m |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Behaviour::*)()>) m |= kHookLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEntered), void (Behaviour::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::OnTriggerLeft), void (Behaviour::*)(Collider&)>)
        m |= kHookTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnContact), void (Behaviour::*)(const Contact&)>) m |= kHookContact;
    return m;
}

}  // namespace engine
