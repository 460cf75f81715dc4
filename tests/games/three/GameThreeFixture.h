#pragma once
// Game Three's scene as the app builds it, with its parts at hand, and helpers that play it:
// past the countdown, a game started, a box sent into the player or past the cutter.
#include <string>

#include "core/AllMaster.h"
#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/three/BeatScoreCutter.h"
#include "games/three/GThreeGameController.h"
#include "games/three/GThreeGemSpawner.h"
#include "games/three/GThreePlayerController.h"
#include "games/three/PulvaneSpawner.h"
#include "games/three/Scenes.h"
#include "tests/support/Harness.h"

namespace game_three_test {

using namespace games::three;

struct Stage {
    GThreeGameController* gc = nullptr;
    GThreePlayerController* pc = nullptr;
    PulvaneSpawner* spawner = nullptr;
    BeatScoreCutter* cutter = nullptr;
    engine::GameObject* gem = nullptr;

    engine::GameObject& Find(testing_support::Harness& h, const std::string& path) const {
        engine::GameObject* o = h.rt().Find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    std::string Text(testing_support::Harness& h, const std::string& path) const {
        return std::string(Find(h, path).Get<engine::DistanceFieldLabel>()->text());
    }
};

// The app-wide object as the lobby leaves it: the next game scene skips its countdown.
inline void ComeFromTheLobby(testing_support::Harness& h, bool phone) {
    engine::SceneRegistry::Add("LobbyStandIn", [phone](engine::Runtime& rt) {
        auto& m = rt.CreateObject("AllMaster").Add<core::AllMaster>();
        m.SDK = phone ? 1 : 0;
        m.SkipLoadingScreen = true;
    });
    h.Load("LobbyStandIn");
}

inline Stage Open(testing_support::Harness& h, const std::string& scene = "3.1") {
    RegisterGameThreeScenes();
    if (!h.Load(scene)) throw std::runtime_error("no scene " + scene);
    Stage s;
    s.gc = h.rt().Find("GameController")->Get<GThreeGameController>();
    s.pc = h.rt().Find("Player")->Get<GThreePlayerController>();
    s.spawner = h.rt().Find("Spawner")->Get<PulvaneSpawner>();
    s.cutter = h.rt().Find("ScoreCutter")->Get<BeatScoreCutter>();
    s.gem = h.rt().Find("Gem");
    return s;
}

// Past the countdown to the start menu.
inline void PastTheCountdown(testing_support::Harness& h) { h.StepSeconds(5.4f); }

// A box of the pool made a box of that tag and put down at a point; it meets whatever stands
// there on the next physics step.
inline engine::GameObject& Put(testing_support::Harness& h, int box, const char* tag, engine::Vec3 at) {
    engine::GameObject& o = *h.rt().Find("Boxes/Box" + std::to_string(box));
    o.SetTag(tag);
    o.transform().SetPosition(at);
    o.SetActive(true);
    return o;
}

// Where a box in the player's reach stands, in front of the gloves.
inline engine::Vec3 AtThePlayer(const Stage& s, float laneX = 0.0f) {
    const engine::Vec3 p = s.pc->transform().position();
    return {laneX, 1.1f, p.z + 0.6f};
}

inline engine::Vec3 AtTheCutter(const Stage& s) { return s.cutter->transform().position(); }

}  // namespace game_three_test
