/*
 * Builds the arenas the island tests run in, by creating objects in the runtime and wiring their
 * components by hand. BuildExplorer and BuildArmed do this inside Harness::LoadFixture: floor
 * first, then the rig, then the player component with its cameras and heading, and last the game
 * controller, which is linked with the player in both directions. They return structs of plain
 * pointers to objects made in the runtime, so the pointers are for use while the harness lives.
 * The rig's root stands at eye level, not at the feet, and WireCams depends on the two eyes being
 * the head's first children.
 */
#pragma once
// Small island arenas for the tests: a floor, a rig on it whose view is a plain "Head" the tests
// turn, and the goals or the gun the case needs, built like the islands' own.
#include <string>
#include <vector>

#include "core/AllMaster.h"
#include "engine/anim/AnimationController.h"
#include "engine/math/Quat.h"
#include "engine/physics/Body.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "games/island/TarvoGameController.h"
#include "games/island/TarvoPlayerController.h"
#include "games/island/TarvoPlayerShooter.h"
#include "games/one/GOneBulletController.h"
#include "tests/support/Harness.h"

namespace island_test {

using namespace games::island;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// BuildArmed puts its wall on this layer and builds the shooter's mask from it, so the two stay in
// step.
constexpr int kAimLayer = 8;
// Height of the rig's root above the feet; the controller's centre is lowered by the same amount.
constexpr float kEyes = 1.85f;

// The view `pitch` degrees up and `yaw` degrees right of +z.
inline void Look(GameObject& head, float yaw, float pitch) {
    // A positive turn about x tips the view down, hence the minus: pitch 30 becomes -30 about x.
    // This sets the world rotation, so a turned root does not add to the yaw.
    head.transform().SetRotation(Quat::Euler(-pitch, yaw, 0.0f));
}

// Head and heading are siblings under the root, so turning the head with Look leaves the heading,
// and what hangs from it, where it was.
struct Rig {
    GameObject* root = nullptr;
    GameObject* head = nullptr;
    GameObject* heading = nullptr;
    engine::CharacterController* controller = nullptr;
};

// The floor, 200 square, its top at y = 0; a roof over the start when asked.
inline void BuildFloor(engine::Runtime& rt, float roofHeight = 0.0f) {
    auto& floor = rt.CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.Add<engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
    // Zero or less means no roof.
    if (roofHeight > 0.0f) {
        auto& roof = rt.CreateObject("Roof");
        // Half the slab's thickness is added so that roofHeight is its underside: 3 gives a slab
        // from 3 to 4.
        roof.transform().SetPosition({0.0f, roofHeight + 0.5f, 0.0f});
        roof.Add<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    }
}

// Takes the point the feet stand on, and raises the root from there by kEyes.
inline Rig BuildRigParts(engine::Runtime& rt, Vec3 feet) {
    Rig r;
    r.root = &rt.CreateObject("Player");
    r.root->SetTag("Player");
    r.root->transform().SetPosition(feet + Vec3{0.0f, kEyes, 0.0f});
    r.controller = &r.root->Add<engine::CharacterController>();
    r.controller->SetRadius(0.4f);
    r.controller->SetHeight(1.95f);
    // Brings the capsule back down to the floor: 0.975 - 1.85 = -0.875, and half the height below
    // that is -1.85, the feet. The top ends 0.1 above the root.
    r.controller->SetCentre({0.0f, 0.975f - kEyes, 0.0f});
    r.head = &rt.CreateObject("Head", &r.root->transform());
    r.heading = &rt.CreateObject("Heading", &r.root->transform());
    // The eyes come before anything else under the head, because WireCams finds them as children 0
    // and 1. The gun or a pointer added later takes a higher index.
    rt.CreateObject("LeftEye", &r.head->transform()).Add<engine::Camera>();
    rt.CreateObject("RightEye", &r.head->transform()).Add<engine::Camera>();
    return r;
}

inline void WireCams(vr::PLC& plc, const Rig& r) {
    plc.VrCams = {r.head->transform().Child(0)->gameObject().Get<engine::Camera>(),
                  r.head->transform().Child(1)->gameObject().Get<engine::Camera>()};
}

// The position is the centre of the trigger sphere, so a key at floor height is half sunk;
// BuildExplorer lifts its keys for that reason.
inline GameObject& Key(engine::Runtime& rt, const std::string& name, Vec3 at) {
    auto& key = rt.CreateObject(name);
    key.SetTag("gem");
    key.transform().SetPosition(at);
    auto& zone = key.Add<engine::SphereCollider>();
    zone.SetRadius(1.0f);
    zone.SetTrigger(true);
    return key;
}

inline GameObject& Chest(engine::Runtime& rt, Vec3 at) {
    auto& chest = rt.CreateObject("Chest");
    chest.SetTag("chest");
    chest.transform().SetPosition(at);
    auto& zone = chest.Add<engine::BoxCollider>();
    zone.SetSize({2.0f, 4.0f, 2.0f});
    zone.SetTrigger(true);
    auto& anim = chest.Add<engine::AnimationController>();
    // The states have no clips; they are there so that a test can see which one the chest is in.
    anim.AddState("Closed", nullptr);
    anim.AddState("Opening", nullptr);
    anim.AddState("Open", nullptr);
    // Two ways out of Closed: "open" goes through Opening, while "opened" goes straight to Open.
    anim.AddTransition("Closed", "Opening").WhenTrigger("open");
    anim.AddTransition("Closed", "Open").WhenTrigger("opened");
    return chest;
}

struct Explorer {
    core::AllMaster* master = nullptr;
    Rig rig;
    TarvoPlayerController* pc = nullptr;
    TarvoGameController* gc = nullptr;
    GameObject* arrow = nullptr;
    // In the order of ExplorerOptions::keys, which is also their order in Missions.
    std::vector<GameObject*> keys;
    GameObject* chest = nullptr;
};

struct ExplorerOptions {
    std::vector<Vec3> keys;  // on the floor
    Vec3 chest{0.0f, 0.0f, 60.0f};
    float roofHeight = 0.0f;
    bool walking = true;  // AllowMove from the start (no countdown needed)
};

inline Explorer BuildExplorer(testing_support::Harness& h, const ExplorerOptions& opt) {
    Explorer e;
    h.LoadFixture([&](engine::Runtime& rt) {
        e.master = &rt.CreateObject("AllMaster").Add<core::AllMaster>();
        e.master->SDK = 0;
        BuildFloor(rt, opt.roofHeight);
        e.rig = BuildRigParts(rt, {});
        auto& pc = e.rig.root->Add<TarvoPlayerController>();
        e.pc = &pc;
        WireCams(pc, e.rig);
        pc.characterController = e.rig.controller;
        pc.LookCam = &e.rig.head->transform();
        pc.CamRotation = &e.rig.heading->transform();
        e.arrow = &rt.CreateObject("Arrow", &e.rig.heading->transform());
        e.arrow->transform().SetLocalPosition({0.0f, -0.4f, 1.5f});
        pc.Indicator = &e.arrow->transform();
        for (std::size_t i = 0; i < opt.keys.size(); ++i) {
            // Lifted by the sphere's radius of 1 so that it rests on the floor. Names count from 1
            // while indices count from 0: keys[0] is "Key1".
            e.keys.push_back(&Key(rt, "Key" + std::to_string(i + 1), opt.keys[i] + Vec3{0.0f, 1.0f, 0.0f}));
            pc.Missions.push_back(&e.keys.back()->transform());
        }
        e.chest = &Chest(rt, opt.chest);
        // The chest goes in after the keys: with two keys they are missions 0 and 1 and the chest
        // is 2. With no keys it is mission 0.
        pc.Missions.push_back(&e.chest->transform());
        pc.AllowMove = opt.walking;
        e.gc = &rt.CreateObject("GameController").Add<TarvoGameController>();
        e.gc->Player = &pc;
        e.gc->PC = &pc;
        pc.Gmc = e.gc;
    });
    return e;
}

// Dresses an object made by the caller as a bullet. BuildArmed hands this function itself to the
// shooter, so it sets no position or parent.
inline void BuildBullet(GameObject& o) {
    o.SetName("Bullet");
    o.SetTag("Fire");
    auto& body = o.Add<engine::Body>();
    body.SetUseGravity(false);
    auto& box = o.Add<engine::BoxCollider>();
    box.SetSize({0.1f, 0.1f, 0.3f});
    auto& trail = o.Add<engine::TrailRenderer>();
    auto& b = o.Add<games::one::GOneBulletController>();
    b.BulletBody = &body;
    b.collider = &box;
    b.Tail = &trail;
    b.Force = 2000.0f;
}

struct Armed {
    core::AllMaster* master = nullptr;
    Rig rig;
    TarvoPlayerShooter* ps = nullptr;
    TarvoGameController* gc = nullptr;
    GameObject* gun = nullptr;
};

// Here start is where the feet stand and heading is in degrees about y. With fill off the gun is
// left as wired, without the call to FillGun.
inline Armed BuildArmed(testing_support::Harness& h, bool fill = true, Vec3 start = {}, float heading = 0.0f) {
    Armed a;
    h.LoadFixture([&](engine::Runtime& rt) {
        a.master = &rt.CreateObject("AllMaster").Add<core::AllMaster>();
        a.master->SDK = 0;
        BuildFloor(rt);
        a.rig = BuildRigParts(rt, start);
        a.rig.root->transform().SetRotation(Quat::Euler(0.0f, heading, 0.0f));
        auto& ps = a.rig.root->Add<TarvoPlayerShooter>();
        a.ps = &ps;
        WireCams(ps, a.rig);
        ps.characterController = a.rig.controller;
        ps.LookCam = &a.rig.head->transform();
        ps.CamRotation = &a.rig.heading->transform();
        ps.mask = engine::LayerBit(kAimLayer);
        ps.Bullet = BuildBullet;
        ps.RateOfFire = 10.0f;
        a.gun = &rt.CreateObject("MachineGun", &a.rig.head->transform());
        a.gun->transform().SetLocalPosition({0.3f, -0.3f, 0.5f});
        ps.MachineGun = &a.gun->transform();
        for (int i = 0; i < 5; ++i) {
            auto& m = rt.CreateObject("Muzzle" + std::to_string(i + 1), &a.gun->transform());
            // Subtracting 2 centres the row of five on the gun: x runs -0.1, -0.05, 0, 0.05, 0.1.
            m.transform().SetLocalPosition({0.05f * static_cast<float>(i - 2), 0.0f, 0.3f});
            ps.BulletPoints.push_back(&m.transform());
        }
        auto& wall = rt.CreateObject("Wall");
        wall.SetLayer(kAimLayer);
        // Placed along world +z from the start whatever the heading, its near face 149.5 away.
        wall.transform().SetPosition(start + Vec3{0.0f, 0.0f, 150.0f});
        wall.Add<engine::BoxCollider>().SetSize({400.0f, 400.0f, 1.0f});
        a.gc = &rt.CreateObject("GameController").Add<TarvoGameController>();
        a.gc->PlayerShooter = &ps;
        a.gc->PC = &ps;
        ps.Gmc = a.gc;
        // Comes last, once the bullet builder, the muzzles and the game controller are in place.
        if (fill) ps.FillGun(rt);
    });
    return a;
}

}  // namespace island_test
