#pragma once
// The dodge run as the hub opens it in phone mode ("7.1"), with its parts at hand, and the ways a
// test plays it: through the countdown to the start menu, a run started, a crash into a log.
#include <string>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/seven/GSevenGameController.h"
#include "games/seven/GSevenPlayerController.h"
#include "games/seven/GSevenSpawner.h"
#include "games/seven/Scenes.h"
#include "tests/support/Harness.h"

namespace game_seven_test {

using namespace games::seven;

struct DodgeRun {
    testing_support::Harness& h;
    GSevenGameController* gc = nullptr;
    GSevenPlayerController* pc = nullptr;
    GSevenSpawner* spawner = nullptr;

    engine::GameObject& Find(const std::string& path) const {
        engine::GameObject* o = h.rt().Find(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    bool Active(const std::string& path) const { return Find(path).IsActiveInTree(); }
    std::string Text(const std::string& path) const { return Find(path).Get<engine::DistanceFieldLabel>()->text(); }

    // The countdown runs out: the start menu is up.
    void ToStartMenu() { h.StepSeconds(5.4f); }
    // A log rolls into the runner's lane right where it stands; the next step meets it.
    void CrashAt(float distance) {
        pc->ScoreKeeper = distance;
        pc->Score = static_cast<int32_t>(distance);
        engine::Transform* log = spawner->Obstacles[0];
        log->gameObject().SetActive(true);
        log->SetPosition({pc->transform().position().x, 0.0f, 0.3f});
        h.Step();
    }
};

inline DodgeRun LoadRun(testing_support::Harness& h) {
    RegisterGameSevenScenes();
    h.Load("7.1");
    DodgeRun r{h};
    r.gc = h.rt().Find("GameController")->Get<GSevenGameController>();
    r.pc = h.rt().Find("Player")->Get<GSevenPlayerController>();
    r.spawner = h.rt().Find("Spawner")->Get<GSevenSpawner>();
    return r;
}

}  // namespace game_seven_test
