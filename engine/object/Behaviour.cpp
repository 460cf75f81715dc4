/*
 * Passes a behaviour's requests for delayed calls, sequences and shared services to its object's
 * runtime, which is reached through the owner, so none of them can be used in a constructor,
 * before the component is attached.
 */
#include "engine/object/Behaviour.h"

#include "engine/runtime/Runtime.h"

namespace engine {

void Behaviour::SetEnabled(bool on) {
    // Setting the same value again stops here.
    if (enabled_ == on) return;
    enabled_ = on;
    runtime().EnabledChanged(*this);
}

void Behaviour::ScheduleCall(void (Behaviour::*op)(), float seconds) { runtime().ScheduleCall(*this, op, seconds); }

void Behaviour::StartSequence(Sequence sequence) { runtime().StartSequence(this, std::move(sequence)); }

void Behaviour::StopAllSequences() { runtime().StopSequencesOf(*this); }

const Time& Behaviour::time() const { return runtime().time(); }
Input& Behaviour::input() const { return runtime().input(); }
Log& Behaviour::log() const { return runtime().log(); }
Preferences& Behaviour::prefs() const { return runtime().prefs(); }
Random& Behaviour::random() const { return runtime().random(); }

}  // namespace engine
