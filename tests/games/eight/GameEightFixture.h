#pragma once
// Game Eight's own scene, in phone mode, with handles on its pieces: the rig, the controller,
// the spawner, the route's stops and the creatures, so tests drive them as the game does.
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/eight/GEightBulletController.h"
#include "games/eight/GEightEnemyController.h"
#include "games/eight/GEightEnemySpawner.h"
#include "games/eight/GEightGameController.h"
#include "games/eight/GEightPlayerController.h"
#include "games/eight/Scenes.h"
#include "tests/support/Harness.h"

namespace game_eight_test {

using namespace games::eight;

struct Town {
    testing_support::Harness h;
    GEightPlayerController* pc = nullptr;
    GEightGameController* gc = nullptr;
    GEightEnemySpawner* spawner = nullptr;
    std::vector<GEightEnemyController*> enemies;

    explicit Town(const char* scene = "8.1") {
        RegisterGameEightScenes();
        h.Load(scene);
        engine::Runtime& rt = h.rt();
        pc = rt.Find("Player")->Get<GEightPlayerController>();
        gc = rt.Find("GameController")->Get<GEightGameController>();
        spawner = rt.Find("EnemySpawner")->Get<GEightEnemySpawner>();
        for (engine::Transform* e : spawner->Enemies) enemies.push_back(e->gameObject().Get<GEightEnemyController>());
        h.Step();
    }

    engine::GameObject& Find(const std::string& path) { return *h.rt().Find(path); }
    std::string Text(const std::string& path) {
        engine::GameObject& o = Find(path);
        if (auto* w = o.Get<engine::WorldTextLabel>()) return w->text();
        return o.GetInChildren<engine::DistanceFieldLabel>(true)->text();
    }
    // Steps until `done` holds; false when `seconds` pass first.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (float t = 0.0f; t < seconds; t += h.frameTime()) {
            if (done()) return true;
            h.Step();
        }
        return done();
    }
    int Living() const {
        int n = 0;
        for (auto* e : enemies) n += e->gameObject().IsActive() && e->Alive ? 1 : 0;
        return n;
    }
    // Nothing for the aim ray to hit: the gun stays silent.
    void SilenceTheGun() { pc->mask = 0; }
};

}  // namespace game_eight_test
