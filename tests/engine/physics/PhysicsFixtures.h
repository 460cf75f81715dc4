/*
 * Builds named objects with one collider each, and records the hooks they hear as short sentences
 * in a vector the test owns. Several listeners can share that vector, so its order is the order in
 * which the hooks ran across objects. A test makes its objects and attaches listeners while the
 * scene loads, steps the runtime, then takes the record and compares it, which leaves it empty for
 * the next phase. No body is added here; a test adds one where it needs it.
 */
#pragma once
// Small scene pieces for the physics tests: boxes and balls, and a behaviour that writes down
// every trigger and contact hook it hears.
#include <string>
#include <vector>

#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"

namespace physics_test {

inline engine::GameObject& MakeBox(engine::Runtime& rt, const std::string& name, engine::Vec3 position,
                                   engine::Vec3 size, bool trigger = false, engine::Transform* parent = nullptr) {
    auto& o = rt.CreateObject(name, parent);
    o.transform().SetPosition(position);
    auto& box = o.Add<engine::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
}

inline engine::GameObject& MakeBall(engine::Runtime& rt, const std::string& name, engine::Vec3 position, float radius,
                                    bool trigger = false, engine::Transform* parent = nullptr) {
    auto& o = rt.CreateObject(name, parent);
    o.transform().SetPosition(position);
    auto& ball = o.Add<engine::SphereCollider>();
    ball.SetRadius(radius);
    ball.SetTrigger(trigger);
    return o;
}

// "Zone entered Ball", "Zone left Ball", "Ground touched Ball".
class Listener : public engine::Behaviour {
public:
    // Not owned, so the vector must outlive the listener. While it is null no sentence is written,
    // but contacts are still kept.
    std::vector<std::string>* heard = nullptr;
    std::vector<engine::Contact> contacts;

    void OnTriggerEntered(engine::Collider& other) override { Note(" entered ", other); }
    void OnTriggerLeft(engine::Collider& other) override { Note(" left ", other); }
    void OnContact(const engine::Contact& c) override {
        contacts.push_back(c);
        Note(" touched ", *c.other);
    }

private:
    void Note(const char* what, engine::Collider& other) {
        if (heard) heard->push_back(gameObject().name() + what + other.gameObject().name());
    }
};

inline Listener& Listen(engine::GameObject& o, std::vector<std::string>& heard) {
    auto& l = o.Add<Listener>();
    l.heard = &heard;
    return l;
}

using Heard = std::vector<std::string>;

// Swapping with a fresh vector empties the record in place, so listeners keep a valid pointer.
inline Heard Take(Heard& heard) {
    Heard out;
    out.swap(heard);
    return out;
}

}  // namespace physics_test
