/*
 * Builds a small playable scene in code and hands back raw pointers to its parts. BuildArena does
 * all its work in one callback given to the harness: it creates the objects, then links player,
 * spawner and controller to each other once they all exist. BuildBullet and BatTemplate are the
 * prefabs the gun and the spawner are given, and a test can also pass them to Runtime::Create to
 * get a lone bullet or bat. ArenaOptions switches parts off, and CountObjects walks the finished
 * tree to check how many objects a pool has made.
 */
#pragma once
// A small Game One arena for the tests: the player at the origin looking along +z, a wall ahead
// on the aim layer, the controller with its menus, a spawner with spawn points, three gems, and
// bats and bullets built like the real ones.
#include <string>
#include <vector>

#include "core/AllMaster.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/one/GOneBulletController.h"
#include "games/one/GOneEnemy.h"
#include "games/one/GOneEnemySpawner.h"
#include "games/one/GOneGameController.h"
#include "games/one/GOneGem.h"
#include "games/one/GOnePlayerController.h"
#include "tests/support/Harness.h"

namespace game_one_test {

using namespace games::one;

// The wall and the bats sit on this layer and the player's aim mask is made from it alone, so an
// object left on another layer is not a target for the gun.
constexpr int kAimLayer = 8;

// Borrowed pointers into the scene: nothing here is owned or deleted. They serve for the scene
// they were filled from, so after a second BuildArena on the same harness use only the new Arena.
// The wall pointer stays null when the wall option is off.
struct Arena {
    core::AllMaster* master = nullptr;
    GOneGameController* gc = nullptr;
    GOnePlayerController* pc = nullptr;
    GOneEnemySpawner* spawner = nullptr;
    engine::GameObject* wall = nullptr;
    std::vector<engine::GameObject*> gems;
    engine::GameObject* menu = nullptr;
    engine::GameObject* gameOver = nullptr;
    engine::GameObject* pointer = nullptr;
    engine::GameObject* mask = nullptr;
    engine::GameObject* maskPage = nullptr;
    engine::GameObject* waitingScreen = nullptr;
    engine::GameObject* waitingPage = nullptr;
    engine::GameObject* blackCover = nullptr;
    engine::DistanceFieldLabel* digit = nullptr;
    engine::DistanceFieldLabel* gemLabel = nullptr;
    engine::DistanceFieldLabel* score = nullptr;
    engine::DistanceFieldLabel* maxScore = nullptr;
    engine::WorldTextLabel* live = nullptr;
    engine::AudioSource* gunSound = nullptr;
};

struct ArenaOptions {
    // The scene tests pair 1 with the phone-mode scene "1.1" and 0 with scene "1".
    int sdk = 1;
    bool skipLoading = false;
    bool wall = true;         // something ahead for the aim ray
    bool batColliders = true; // bats that bullets and the player can touch
    // The z of every spawn point. A bat flying at 5 units a second covers the default 30 in about
    // six seconds, so a test that wants no arrivals needs a larger value.
    float spawnDistance = 30.0f;
};

// A plain function with the shape of a template, which is why it can be assigned to the gun's
// Bullet field and passed to Create as it stands.
inline void BuildBullet(engine::GameObject& o) {
    o.SetName("Bullet");
    o.SetTag("Fire");
    auto& body = o.Add<engine::Body>();
    // Without gravity the shot keeps a straight line, so the tests can expect nearly all of its
    // speed along the gun.
    body.SetUseGravity(false);
    auto& box = o.Add<engine::BoxCollider>();
    box.SetSize({0.1f, 0.1f, 0.3f});
    auto& trail = o.Add<engine::TrailRenderer>();
    auto& effect = o.runtime().CreateObject("Impact", &o.transform());
    effect.SetActive(false);
    auto& b = o.Add<GOneBulletController>();
    b.BulletBody = &body;
    b.collider = &box;
    b.Tail = &trail;
    b.Effect = &effect;
    // The flight test leans on this speed: 40 * 2.9 s = 116, past the 100 units it asks for.
    b.Force = 2000.0f;  // 40 m/s after one step
}

// The flag is captured by value, so the returned template stays usable after this call ends, as it
// must when the spawner keeps it for later bats.
inline engine::Template BatTemplate(bool colliders) {
    return [colliders](engine::GameObject& o) {
        o.SetName("Bat");
        o.SetTag("enemy");
        o.SetLayer(kAimLayer);
        auto& e = o.Add<GOneEnemy>();
        if (colliders) {
            auto& body = o.Add<engine::Body>();
            // Kinematic, so the bat is moved by its own code and contacts do not push it off
            // course.
            body.SetKinematic(true);
            auto& box = o.Add<engine::BoxCollider>();
            box.SetSize({1.0f, 1.0f, 1.0f});
            // Set only in this branch: a bat built without colliders gets no SelfCollider here, so
            // tests that read it must ask for colliders.
            e.SelfCollider = &box;
        }
        auto& sound = o.Add<engine::AudioSource>();
        sound.SetClip("whoosh");
        e.BatSound = &sound;
        // Creation order matters: the tests reach Wings as Child(0), shown while the bat lives,
        // and Death as Child(1), shown once it is dead. A new child belongs after these two.
        o.runtime().CreateObject("Wings", &o.transform());
        o.runtime().CreateObject("Death", &o.transform()).SetActive(false);
    };
}

// The callback fills a local Arena by reference, so the pointers are ready as soon as LoadFixture
// has run it. Calling this again on the same harness replaces the scene, and the old spawner turns
// spawning off as it goes.
inline Arena BuildArena(testing_support::Harness& h, ArenaOptions opt = {}) {
    Arena a;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& m = rt.CreateObject("AllMaster");
        a.master = &m.Add<core::AllMaster>();
        a.master->SDK = opt.sdk;
        a.master->SkipLoadingScreen = opt.skipLoading;

        // Starts each object inactive, so a test that later finds it active knows that play has
        // shown it.
        auto hidden = [&](const char* name) {
            auto& o = rt.CreateObject(name);
            o.SetActive(false);
            return &o;
        };
        a.menu = hidden("Menu");
        a.gameOver = hidden("GameOver");
        a.pointer = hidden("Pointer");
        a.mask = hidden("Mask");
        a.maskPage = hidden("MaskPage");
        a.blackCover = hidden("BlackCover");
        // Unlike the hidden screens above, these two start active.
        a.waitingScreen = &rt.CreateObject("WaitingScreen");
        a.waitingPage = &rt.CreateObject("WaitingPage");
        auto label = [&](const char* name) { return &rt.CreateObject(name).Add<engine::DistanceFieldLabel>(); };
        a.digit = label("Digit");
        a.gemLabel = label("Gems");
        a.score = label("Score");
        a.maxScore = label("MaxScore");

        auto& player = rt.CreateObject("Player");
        player.SetTag("Player");
        auto& body = player.Add<engine::BoxCollider>();
        body.SetSize({1.0f, 2.0f, 1.0f});
        body.SetTrigger(true);
        auto& cam = player.Add<engine::Camera>();
        auto& right = rt.CreateObject("RightEye", &player.transform()).Add<engine::Camera>();
        auto& gun = rt.CreateObject("MachineGun", &player.transform());
        gun.transform().SetLocalPosition({0.3f, -0.3f, 0.5f});
        auto& pc = player.Add<GOnePlayerController>();
        a.pc = &pc;
        pc.VrCams = {&cam, &right};
        pc.mask = engine::LayerBit(kAimLayer);
        pc.MachineGun = &gun.transform();
        pc.Bullet = BuildBullet;
        for (int i = 0; i < 5; ++i) {
            auto& muzzle = rt.CreateObject("Muzzle" + std::to_string(i), &gun.transform());
            // Spreads the muzzles evenly across the gun: i = 0 gives x = -0.1, i = 2 gives 0 and i
            // = 4 gives 0.1, all relative to the gun so that they turn with it.
            muzzle.transform().SetLocalPosition({0.05f * static_cast<float>(i - 2), 0.0f, 0.3f});
            pc.BulletPoints.push_back(&muzzle.transform());
        }
        pc.RateOfFire = 10.0f;
        a.gunSound = &gun.Add<engine::AudioSource>();
        a.gunSound->SetClip("shot");
        a.gunSound->loop = true;
        // Off until the gun fires; the gun test reads this flag to tell whether the shooting has
        // switched the sound on.
        a.gunSound->SetEnabled(false);
        pc.GunSound = a.gunSound;
        pc.MuzzelEffect = &rt.CreateObject("Flash", &gun.transform());
        pc.MuzzelEffect->SetActive(false);
        a.live = &rt.CreateObject("ScoreLive").Add<engine::WorldTextLabel>();
        pc.ScoreLive = a.live;
        pc.Score = a.score;
        pc.MaxScore = a.maxScore;
        // The game controller gets this same screen and the same pointer below, so a change made
        // by either one is seen by both.
        pc.GameOverScreen = a.gameOver;
        pc.Pointer = a.pointer;

        if (opt.wall) {
            auto& wall = rt.CreateObject("Wall");
            wall.SetLayer(kAimLayer);
            wall.transform().SetPosition({0.0f, 0.0f, 60.0f});
            // The near face is at z = 59.5, behind the default spawn points at 30, so the wall
            // does not hide bats. It reaches 100 units to each side, which keeps it ahead of the
            // player for moderate turns.
            wall.Add<engine::BoxCollider>().SetSize({200.0f, 200.0f, 1.0f});
            a.wall = &wall;
        }

        auto& sp = rt.CreateObject("Spawner");
        auto& spawner = sp.Add<GOneEnemySpawner>();
        a.spawner = &spawner;
        spawner.Player = &player.transform();
        spawner.EnemyPrefab = BatTemplate(opt.batColliders);
        for (int i = 0; i < 4; ++i) {
            auto& p = rt.CreateObject("Spawn" + std::to_string(i), &sp.transform());
            // Centres the four points on the player's line of sight: x = -4.5, -1.5, 1.5 and 4.5.
            const float x = static_cast<float>(i) * 3.0f - 4.5f;
            p.transform().SetPosition({x, 2.0f, opt.spawnDistance});
            spawner.SpawnPoints.push_back(&p.transform());
        }

        auto& gcObject = rt.CreateObject("GameController");
        auto& gc = gcObject.Add<GOneGameController>();
        a.gc = &gc;
        for (int i = 0; i < 3; ++i) {
            auto& gem = rt.CreateObject("Gem" + std::to_string(i));
            gem.transform().SetPosition({static_cast<float>(i) * 2.0f - 2.0f, 1.0f, 10.0f});
            // The trigger and the gem component sit on a child, while the parent is what gets
            // hidden, shown and listed in the Arena. Switching the parent off takes the pick-up
            // zone with it.
            auto& hit = rt.CreateObject("Hit", &gem.transform());
            auto& zone = hit.Add<engine::SphereCollider>();
            zone.SetTrigger(true);
            hit.Add<GOneGem>().GC = &gc;
            gem.SetActive(false);
            a.gems.push_back(&gem);
        }
        // The remaining links come last because these objects refer to each other, so each must
        // exist before it can be pointed to. The gem order matches the Arena's, which lets a test
        // name the gem a draw will choose.
        spawner.Gems = a.gems;
        pc.GC = &gc;
        pc.enemySpawner = &spawner;
        gc.PC = &pc;
        gc.EnemySpawner = &spawner;
        gc._mainCamera = &cam;
        gc.Menu = a.menu;
        gc.GameOverScreen = a.gameOver;
        gc.Pointer = a.pointer;
        gc.Mask = a.mask;
        gc.MaskPage = a.maskPage;
        gc.WaitingScreen = a.waitingScreen;
        gc.WaitingPage = a.waitingPage;
        gc.BlackCover = a.blackCover;
        gc.StartTimerLeft = a.digit;
        gc.GemViewer = a.gemLabel;
    });
    return a;
}

// Counts exact name matches over the whole tree, inactive objects included, so waiting pool
// members count too. The stack begins as a copy of the root list, so popping from it leaves the
// runtime's own list alone.
inline int CountObjects(engine::Runtime& rt, const std::string& name) {
    int n = 0;
    std::vector<engine::GameObject*> stack = rt.Roots();
    while (!stack.empty()) {
        engine::GameObject* o = stack.back();
        stack.pop_back();
        if (o->name() == name) ++n;
        for (engine::Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    return n;
}

}  // namespace game_one_test
