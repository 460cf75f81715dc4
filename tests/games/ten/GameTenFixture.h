#pragma once
// The bee shooter as the hub opens it in phone mode ("10.1"), its parts at hand, and the ways a
// test plays it: through the countdown into the run, a bee brought right up to the player.
#include <stdexcept>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/ten/GTenBee.h"
#include "games/ten/GTenGameController.h"
#include "games/ten/GTenPlayerController.h"
#include "games/ten/Scenes.h"
#include "tests/support/Harness.h"
#include "vr/LookControl.h"

namespace game_ten_test {

using namespace games::ten;

struct Meadow {
    testing_support::Harness& h;
    GTenGameController* gc = nullptr;
    GTenPlayerController* pc = nullptr;

    engine::GameObject& Find(const std::string& path) const {
        engine::GameObject* o = h.rt().Find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    GTenBee& Bee(int n) const { return *Find("Bee" + std::to_string(n)).Get<GTenBee>(); }
    bool Active(const std::string& path) const { return Find(path).IsActiveInTree(); }
    std::string Text(const std::string& path) const { return Find(path).Get<engine::DistanceFieldLabel>()->text(); }

    // Looks at the ground, where the gun finds nothing to aim at.
    void LookDown() { h.input().SetAttitude(vr::AttitudeForLook(0.0f, -80.0f)); }
    // The countdown runs out and the run starts by itself.
    void ToRun() { h.StepSeconds(5.4f); }
    // Every bee but `n` far off; bee `n` a little ahead of the player, so it catches them at once.
    void CatchBy(int n) {
        for (GTenBee* bee : pc->Bees) bee->transform().SetPosition({0.0f, 3.0f, 300.0f});
        const engine::Vec3 at = pc->transform().position();
        Bee(n).transform().SetPosition(at + engine::Vec3{0.0f, 0.0f, 0.55f});
        h.Step();
    }
};

inline Meadow LoadMeadow(testing_support::Harness& h) {
    RegisterGameTenScenes();
    h.Load("10.1");
    Meadow m{h};
    m.gc = h.rt().Find("GameController")->Get<GTenGameController>();
    m.pc = h.rt().Find("Player")->Get<GTenPlayerController>();
    return m;
}

}  // namespace game_ten_test
