/*
 * Builds the objects a test places in its field and wires them together with plain pointers. The
 * templates keep a reference to one Field and point the objects they build at its pools, for
 * bullets and for explosions. The builders for towers and the player's tank take the addresses of
 * pools in the same way, so they can run before FillPools has filled them. InsectAt takes from a
 * pool, so it comes after.
 */
#pragma once
// A small tower-defence field for the tests: pools of bullets, shells, effects, insects and enemy
// tanks built like the scene's, and builders for castles, towers and the player's tank.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "games/towerdefence/BulletTank.h"
#include "games/towerdefence/Bullets.h"
#include "games/towerdefence/Enemy.h"
#include "games/towerdefence/EngineTank.h"
#include "games/towerdefence/Health.h"
#include "games/towerdefence/Pool.h"
#include "games/towerdefence/TankEnemy.h"
#include "games/towerdefence/Tower.h"
#include "games/towerdefence/WaveSpawn.h"
#include "tests/support/Harness.h"

namespace td_test {

using namespace games::towerdefence;
using engine::GameObject;
using engine::Quat;
using engine::Vec3;

// The pools are held by value, and units, bullets and templates keep pointers or references to
// them. A Field must therefore stay at one address while its objects are in play: use the same one
// throughout a test and don't copy it.
struct Field {
    Pool impacts, towerBullets, spit, tankShells, shells, insects, tanks;
};

inline void Kinematic(GameObject& o) {
    auto& body = o.Add<engine::Body>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
}

// `centre` is an offset from the object, so a zone can sit above its origin.
inline void Trigger(GameObject& o, float radius, Vec3 centre = {}) {
    auto& zone = o.Add<engine::SphereCollider>();
    zone.SetRadius(radius);
    zone.SetCentre(centre);
    zone.SetTrigger(true);
}

inline engine::Template InsectTemplate(Field& f) {
    return [&f](GameObject& o) {
        o.SetTag("enemyBug");
        o.Add<EnemyHp>();
        Kinematic(o);
        // Radius 0.5 around a centre 0.5 up makes the sphere span y 0 to 1, resting on the ground
        // the insect walks on.
        Trigger(o, 0.5f, {0.0f, 0.5f, 0.0f});
        GameObject& mouth = o.runtime().CreateObject("Mouth", &o.transform());
        mouth.transform().SetLocalPosition({0.0f, 0.5f, 0.5f});
        auto& anim = o.Add<engine::AnimationController>();
        // The states get a null second argument: the tests read the controller's flags.
        for (const char* s : {"Run", "Attack", "Death", "Victory"}) anim.AddState(s, nullptr);
        auto& e = o.Add<Enemy>();
        e.Enemybug = &o;
        e.Speed = 2.0f;
        // Only the pool's address is taken here, so it doesn't matter that FillPools may fill
        // `spit` at another moment.
        e.bullet = &f.spit;
        e.shootElement = &mouth.transform();
    };
}

inline engine::Template EnemyTankTemplate(Field& f) {
    return [&f](GameObject& o) {
        o.SetTag("enemyBug");
        o.Add<EnemyHp>();
        Kinematic(o);
        o.Add<engine::BoxCollider>().SetSize({1.0f, 1.0f, 1.0f});
        // The range sits on a child of its own, apart from the solid box on the tank: the box is
        // what gets hit, the sphere of radius 4 is what notices others.
        Trigger(o.runtime().CreateObject("Range", &o.transform()), 4.0f);
        GameObject& muzzle = o.runtime().CreateObject("Muzzle", &o.transform());
        // The box ends at z 0.5, so a shell of radius 0.2 centred on the muzzle reaches back to z
        // 0.6 and stays clear of the tank's own box.
        muzzle.transform().SetLocalPosition({0.0f, 0.5f, 0.8f});
        auto& e = o.Add<TankEnemy>();
        e.Enemybug = &o;
        e.Speed = 1.0f;
        e.shootDelay = 0.5f;
        e.shootElement = &muzzle.transform();
        e.bullet = &f.tankShells;
        e.DestroyParticle = &f.impacts;
    };
}

// B is the bullet's script and must have `Speed` and `impactParticle`. The speed is captured by
// value, the field by reference.
template <class B>
engine::Template BulletTemplate(Field& f, float speed) {
    return [&f, speed](GameObject& o) {
        Kinematic(o);
        Trigger(o, 0.2f);
        auto& b = o.Add<B>();
        b.Speed = speed;
        b.impactParticle = &f.impacts;
    };
}

inline engine::Template ShellTemplate(Field& f) {
    return [&f](GameObject& o) {
        // Unlike the other bullets this body isn't made kinematic, so that it can be pushed by a
        // force; without gravity it flies level.
        auto& body = o.Add<engine::Body>();
        body.SetUseGravity(false);
        Trigger(o, 0.25f);
        o.Add<BulletTank>().impactParticle = &f.impacts;
    };
}

// Every pool, after what the test builds.
inline void FillPools(engine::Runtime& rt, Field& f) {
    // The tests only count how many impacts are out, so bare objects will do. Assigning to the
    // members keeps their addresses, and pointers handed out earlier now lead to filled pools.
    f.impacts = Pool(rt, [](GameObject&) {}, 12, "Impact");
    f.towerBullets = Pool(rt, BulletTemplate<TowerBullet>(f, 10.0f), 6, "TowerBullet");
    f.spit = Pool(rt, BulletTemplate<EnemyBullet>(f, 10.0f), 6, "Spit");
    f.tankShells = Pool(rt, BulletTemplate<TankEnemyBullet>(f, 10.0f), 6, "TankShell");
    f.shells = Pool(rt, ShellTemplate(f), 8, "Shell");
    f.insects = Pool(rt, InsectTemplate(f), 8, "Insect");
    f.tanks = Pool(rt, EnemyTankTemplate(f), 2, "EnemyTank");
}

inline GameObject& Castle(engine::Runtime& rt, Vec3 at, int32_t health = 20, const std::string& name = "Castle") {
    GameObject& c = rt.CreateObject(name);
    c.transform().SetPosition(at);
    c.SetTag("Castle");
    c.Add<TowerHP>().CastleHp = health;
    // The box stands on the ground and reaches 1 to each side. With a castle at z 5 its front face
    // is at z 4, so an insect of radius 0.5 touches it at z 3.5.
    auto& box = c.Add<engine::BoxCollider>();
    box.SetSize({2.0f, 2.0f, 2.0f});
    box.SetCentre({0.0f, 1.0f, 0.0f});
    return c;
}

inline Tower& TowerAt(engine::Runtime& rt, Field& f, Vec3 at, bool catcher, float range) {
    GameObject& t = rt.CreateObject(catcher ? "Catcher" : "Tower");
    t.transform().SetPosition(at);
    // The base, not the root, carries the health and the "Building" tag, and `Towerbug` points at
    // it.
    GameObject& base = rt.CreateObject("Base", &t.transform());
    base.SetTag("Building");
    base.Add<TowerHP>();
    GameObject& head = rt.CreateObject("Head", &t.transform());
    head.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    // The rest angle is 30 degrees rather than zero, so a test can tell a head that has turned
    // back to rest from one simply reset to 0.
    head.transform().SetLocalRotation(Quat::Euler(0.0f, 30.0f, 0.0f));
    GameObject& muzzle = rt.CreateObject("Muzzle", &head.transform());
    muzzle.transform().SetLocalPosition({0.0f, 0.0f, 0.6f});
    auto& tw = t.Add<Tower>();
    tw.Catcher = catcher;
    tw.Towerbug = &base;
    tw.LookAtObj = &head.transform();
    tw.shootElement = &muzzle.transform();
    // A catcher gets the bullet pool too; `Catcher` alone sets it apart, and a test checks that it
    // leaves the pool untouched.
    tw.bullet = &f.towerBullets;
    tw.DestroyParticle = &f.impacts;
    tw.shootDelay = 0.5f;
    if (catcher) {
        auto& anim = t.Add<engine::AnimationController>();
        anim.AddState("T_pose", nullptr);
        anim.AddState("Attack", nullptr);
    }
    GameObject& zone = rt.CreateObject("Range", &t.transform());
    Trigger(zone, range);
    // The trigger reports to the tower through this pointer, which has to be set by hand because
    // the two sit on different objects.
    zone.Add<TowerTrigger>().twr = &tw;
    return tw;
}

// The player's tank at `at` facing +z, two muzzles on its turret, a camera straight above it.
inline EngineTank& PlayerTank(engine::Runtime& rt, Field& f, Vec3 at) {
    GameObject& t = rt.CreateObject("PlayerTank");
    t.transform().SetPosition(at);
    t.SetTag("Tank");
    t.Add<TowerHP>();
    Kinematic(t);
    auto& box = t.Add<engine::BoxCollider>();
    box.SetSize({1.6f, 1.0f, 2.0f});
    box.SetCentre({0.0f, 0.5f, 0.0f});
    GameObject& turret = rt.CreateObject("Turret", &t.transform());
    turret.transform().SetLocalPosition({0.0f, 0.8f, 0.0f});
    auto& tank = t.Add<EngineTank>();
    // The order matters: the muzzle at x -0.2 becomes entry 0 and the one at 0.2 entry 1, and the
    // firing test expects shots to go 0, 1, 0.
    for (float x : {-0.2f, 0.2f}) {
        GameObject& m = rt.CreateObject("Muzzle", &turret.transform());
        m.transform().SetLocalPosition({x, 0.0f, 1.2f});
        tank.shootElement.push_back(&m.transform());
    }
    // `cam` isn't set here; a test that aims the turret adds a camera and assigns it.
    tank.Tower = &turret;
    tank.Towerbug = &t;
    tank.bullet = &f.shells;
    tank.DestroyParticle = &f.impacts;
    return tank;
}

// An insect taken from the pool, standing at `at` with a path (or none).
inline Enemy& InsectAt(Field& f, Vec3 at, std::vector<engine::Transform*> way = {}) {
    GameObject* o = f.insects.Take(at, Quat::Identity());
    Enemy& e = *o->Get<Enemy>();
    // Assigned even when `way` is empty, so an insect that has been out before doesn't keep its
    // former path.
    e.waypoints = std::move(way);
    return e;
}

inline engine::Transform& Point(engine::Runtime& rt, Vec3 at) {
    // Waypoints all share one name, so keep the returned reference instead of looking them up.
    GameObject& p = rt.CreateObject("Waypoint");
    p.transform().SetPosition(at);
    return p.transform();
}

inline EnemyHp& HpOf(Enemy& e) { return *e.gameObject().Get<EnemyHp>(); }

}  // namespace td_test
