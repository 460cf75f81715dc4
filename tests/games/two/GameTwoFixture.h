/*
 * Sets up a level controller with its message, game-over and tutorial objects, and optionally a
 * player rig tied to it, inside the harness's fixture loader. BuildRunner hands back pointers to
 * these parts, so a test can call the controller and player directly and read the results from the
 * labels and active flags. The other helpers make designs and inspect tiles and root objects.
 */
#pragma once
// A runner scene without the dressing: the controller with the real tile templates, and (when
// asked) a bare rig, so the generator and the level flow can be driven directly.
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/two/GTwoGameController.h"
#include "games/two/GTwoPlayerController.h"
#include "games/two/GTwoTiles.h"
#include "tests/support/Harness.h"

namespace game_two_test {

using games::two::GTwoGameController;
using games::two::GTwoPlayerController;

// Plain pointers to objects the runtime owns, valid only while the harness lives. `pc` stays null
// when the runner is built without a player.
struct Runner {
    GTwoGameController* gc = nullptr;
    GTwoPlayerController* pc = nullptr;
    engine::WorldTextLabel* message = nullptr;
    engine::GameObject* gameOver = nullptr;
    engine::GameObject* tutorial = nullptr;
};

inline Runner BuildRunner(testing_support::Harness& h, bool withPlayer = true) {
    Runner r;
    // The lambda fills `r` by reference, so the loader has to run it before BuildRunner returns.
    h.LoadFixture([&r, withPlayer](engine::Runtime& rt) {
        auto& gco = rt.CreateObject("GameController");
        r.gc = &gco.Add<GTwoGameController>();
        r.gc->BrickTemplates = {games::two::BrickTemplate(0), games::two::BrickTemplate(1)};
        r.gc->MinLengthInLevel = 40;
        r.gc->MaxBrickCount = 12;
        r.gc->MinJumpRoadStartLevel = 3;
        auto& msg = rt.CreateObject("Message");
        r.message = &msg.Add<engine::WorldTextLabel>();
        r.gc->MessageViewer = r.message;
        r.gameOver = &rt.CreateObject("GameOver");
        r.gameOver->SetActive(false);
        r.gc->GameOverUI = r.gameOver;
        r.tutorial = &rt.CreateObject("Tutorial");
        r.tutorial->SetActive(false);
        r.gc->Tutorial = r.tutorial;
        // Everything the tile generator needs is in place by now; without a player, `PC` isn't
        // assigned either.
        if (!withPlayer) return;
        auto& rig = rt.CreateObject("Player");
        rig.transform().SetPosition({0.0f, 2.4f, 0.0f});
        auto& body = rig.Add<engine::Body>();
        body.SetLockRotation(true);
        auto& cap = rig.Add<engine::CapsuleCollider>();
        cap.SetRadius(0.35f);
        cap.SetHeight(2.35f);
        // The capsule hangs below the rig's origin, from 0 down to -2.35, so with the rig at y 2.4
        // its lower end is at 0.05, just above zero.
        cap.SetCentre({0.0f, -1.175f, 0.0f});
        auto& head = rt.CreateObject("Head", &rig.transform());
        r.pc = &rig.Add<GTwoPlayerController>();
        r.pc->SelfBody = &body;
        r.pc->Cam = &head.transform();
        for (const char* eye : {"LeftEye", "RightEye"})
            r.pc->VrCams.push_back(&rt.CreateObject(eye, &head.transform()).Add<engine::Camera>());
        r.pc->GC = r.gc;
        r.pc->Speed = 4.0f;
        r.pc->Force = 10.0f;
        // The link goes both ways: the player reports to the controller, and the controller starts
        // and places the player.
        r.gc->PC = r.pc;
    });
    return r;
}

// A design of `length` entries that begins with `head`, goes on forward and ends in the jump.
inline std::vector<int32_t> Design(std::vector<int32_t> head, int length) {
    // `length` must be at least 1. A longer head is cut off, and the last entry is overwritten in
    // any case: {0, 3} with length 4 gives 0, 3, kForward, kJump.
    head.resize(static_cast<std::size_t>(length), games::two::kForward);
    head.back() = games::two::kJump;
    return head;
}

// Follows child indices down from the tile, so each must exist; an empty path asks about the tile
// itself.
inline bool Shown(engine::GameObject& tile, std::initializer_list<int> path) {
    engine::GameObject* o = &tile;
    for (int i : path) o = o->Child(i);
    return o->IsActive();
}

// Looks at root objects only; children with the same name aren't counted.
inline int CountNamed(engine::Runtime& rt, const std::string& name) {
    int n = 0;
    for (engine::GameObject* root : rt.Roots())
        if (root->name() == name) ++n;
    return n;
}

}  // namespace game_two_test
