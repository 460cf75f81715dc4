/*
 * Builds the tower defence scene wholly in code, from props and templates up to the finished
 * field. BuildTowerDefence makes the pools' owner, the camera, the roads, gates, castles, towers,
 * the player's tank and the wave spawners, and fills the pools at the end. The objects are wired
 * to each other by raw pointers, so whatever is pointed at has to exist first and must not move
 * afterwards. Templates are closures that a Pool runs on its objects; they carry references to the
 * pools, the view and the shared colours. Once built, the parts act through their own behaviours,
 * clip events and triggers, and the builder has no further role.
 */
#include "games/towerdefence/Scenes.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/towerdefence/BulletTank.h"
#include "games/towerdefence/Bullets.h"
#include "games/towerdefence/Enemy.h"
#include "games/towerdefence/EngineTank.h"
#include "games/towerdefence/Health.h"
#include "games/towerdefence/Pool.h"
#include "games/towerdefence/TankEnemy.h"
#include "games/towerdefence/Tower.h"
#include "games/towerdefence/WaveSpawn.h"
#include "home/LevelReporting.h"
#include "vr/Props.h"

namespace games::towerdefence {

using engine::AnimationClip;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;
using namespace vr::kit;  // the scene builders' props (vr/Props.h)

namespace {

// --- Props that only make the field readable ---------------------------------------------------

// A health counter shown as a number over its owner, facing the camera; the text changes only
// when the count does.
class HealthLabel : public engine::Behaviour {
public:
    // One of castle and unit is expected to be set. If both are, the castle's count is shown; with
    // neither the label reads 0.
    TowerHP* castle = nullptr;
    EnemyHp* unit = nullptr;
    // May be null, in which case the label keeps the rotation it was built with.
    engine::Transform* view = nullptr;
    // Must be set before the first late frame, since it is used without a check.
    engine::WorldTextLabel* label = nullptr;

    // Polls the counter instead of being told of changes, so code that alters health needs to know
    // nothing of labels.
    void OnLateFrame() override {
        const int32_t hp = castle ? castle->CastleHp : unit ? unit->EnemyHP : 0;
        if (hp != shown_) {
            shown_ = hp;
            // An int32_t takes at most 11 characters ("-2147483648"), so 16 are enough and
            // to_chars cannot run out of room. It writes no terminating zero, which is why the
            // length is taken from the end pointer.
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, hp).ptr;
            label->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
        }
        // Only what turned is set again: labels over castles and towers stay put.
        if (view && !(transform().rotation() == view->rotation())) transform().SetRotation(view->rotation());
    }

private:
    // Starts at a value no real count is expected to have, so the first late frame sets the text
    // whatever the health is.
    int32_t shown_ = INT32_MIN;
};

// A castle that has fallen slumps into a dark ruin, once.
class Ruin : public engine::Behaviour {
public:
    // Only the drawn parts hang under this transform. The castle's box collider and its label are
    // outside it, so they keep their size and place when the walls collapse.
    engine::Transform* walls = nullptr;
    void OnFrame() override {
        // The fall is read from the tag, which starts as "Castle" and is changed outside this
        // class. The flag comes first in the test, so a ruin no longer compares strings each
        // frame.
        if (done_ || !gameObject().CompareTag("Castle_Destroyed")) return;
        done_ = true;
        // Height shrinks towards the walls' own origin at ground level, so the ruin sinks instead
        // of floating: the keep's centre goes from 1.1 to 0.385.
        walls->SetLocalScale({1.0f, 0.35f, 1.0f});
        walls->SetLocalRotation(Quat::Euler(4.0f, 0.0f, 6.0f));
    }

private:
    bool done_ = false;
};

// A colour on one of the two shared materials, so the whole field goes out in a few draws.
struct Paint {
    Color color;
    // True picks the unlit material, so the colour shows at full strength whatever the sun does.
    bool glow;
};

// Both materials are white and made on the first call, then shared by whatever is painted here.
// The colour goes on the renderer as a tint; changing a material itself would recolour the whole
// field.
void Paintwork(GameObject& o, std::shared_ptr<Mesh> mesh, const Paint& paint) {
    static const std::shared_ptr<Material> lit = Material::Make(Color::White(), "FieldPaint");
    static const std::shared_ptr<Material> glow = Material::Unlit(Color::White(), "FieldGlow");
    o.Add<engine::MeshRenderer>(std::move(mesh), paint.glow ? glow : lit).SetTint(paint.color);
}

// Adds a painted child. Position and scale are in the parent's space, so a scaled parent enlarges
// both. The child is returned so that callers can turn it.
GameObject& Shape(engine::Runtime& rt, const std::string& name, GameObject& parent, std::shared_ptr<Mesh> mesh,
                  const Paint& paint, Vec3 localPosition, Vec3 scale) {
    GameObject& o = Child(rt, name, parent, localPosition, scale);
    Paintwork(o, std::move(mesh), paint);
    return o;
}

// The sound of a shot, played with its muzzle's flash.
void Bang(GameObject& muzzle, float volume) {
    // The range of 60 covers the field as heard from the camera, which carries the listener: the
    // far end of the insect road at (16, 0, 6) is about 33 away from it.
    auto& s = muzzle.Add<engine::AudioSource>();
    s.SetClip("shot");
    s.volume = volume;
    s.spatial = true;
    s.maxDistance = 60.0f;
}

// The field's palette in one place. Eyes, bullets, spit and tank shells are the glowing entries;
// the rest take the light.
struct Looks {
    Paint grass{Color::FromHex(0x4E7A3A), false};
    Paint path{Color::FromHex(0xB59A6A), false};
    Paint stone{Color::FromHex(0x9A9A92), false};
    Paint roof{Color::FromHex(0x3A5FA8), false};
    Paint flag{Color::FromHex(0xE8D040), false};
    Paint gate{Color::FromHex(0x5A3A2A), false};
    Paint shell{Color::FromHex(0x7A3A20), false};
    Paint spitterShell{Color::FromHex(0x5A7A20), false};
    Paint leg{Color::FromHex(0x2A1A10), false};
    Paint jaw{Color::FromHex(0xD8C8A0), false};
    Paint eye{Color::FromHex(0xFF3020), true};
    Paint towerStone{Color::FromHex(0x8A8070), false};
    Paint metal{Color::FromHex(0x3B4046), false};
    Paint catcher{Color::FromHex(0x8A3AA8), false};
    Paint player{Color::FromHex(0x3A6A3A), false};
    Paint enemyTank{Color::FromHex(0x7A2A2A), false};
    Paint track{Color::FromHex(0x222222), false};
    Paint bullet{Color::FromHex(0xFFE070), true};
    Paint spit{Color::FromHex(0x90FF40), true};
    Paint tankShell{Color::FromHex(0xFF8040), true};
    Paint rock{Color::FromHex(0x6A6660), false};
};

// One instance that lives until the program ends. ShotTemplate relies on this, because it keeps a
// reference to a Paint taken from here instead of a copy.
const Looks& Look() {
    static const Looks looks;
    return looks;
}


// Hangs a health label on an object at a local offset. Pass either a castle or a unit: when castle
// is null, unit is read at once for the first text and so must not be null. The label is returned
// so that a caller can resize it, as the insects do.
engine::WorldTextLabel& HealthText(engine::Runtime& rt, GameObject& over, Vec3 at, engine::Transform& view, TowerHP* castle,
                                   EnemyHp* unit) {
    GameObject& o = Child(rt, "Health", over, at);
    auto& text = o.Add<engine::WorldTextLabel>();
    text.SetSize(0.7f);
    text.color = Color::FromHex(0xFFF4C0);
    // Room for a sign and five digits, well beyond the largest starting health of 200 and still
    // enough if a count drops below zero.
    text.MakeRoomFor("-00000");
    text.SetText(std::to_string(castle ? castle->CastleHp : unit->EnemyHP));
    auto& h = o.Add<HealthLabel>();
    h.castle = castle;
    h.unit = unit;
    h.view = &view;
    h.label = &text;
    return text;
}

// --- Templates ------------------------------------------------------------------------------

// A burst of sparks with the "hit" sound at `volume`.
engine::Template EffectTemplate(Color color, int count, float speed, float size, float lifetime, float volume) {
    // Captures by value, because the template is kept and run after this function's parameters are
    // gone.
    return [=](GameObject& o) {
        auto& sparks = Sparks(o, color, speed, size, lifetime);
        sparks.gravity = {0.0f, -4.0f, 0.0f};
        // Above the largest burst asked for, the explosion's 40, so no burst is cut short by the
        // limit.
        sparks.maxParticles = 64;
        o.Add<BurstOnShow>().count = count;
        auto& s = o.Add<engine::AudioSource>();
        s.SetClip("hit");
        s.volume = volume;
        s.spatial = true;
        s.maxDistance = 60.0f;
    };
}

// A small homing ball with a trigger; kinematic so that it reports against castles too.
void BulletBody(GameObject& o, const Paint& paint, float size) {
    auto& body = o.Add<engine::Body>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& zone = o.Add<engine::SphereCollider>();
    // The trigger sits on the root and keeps this radius whatever size is drawn, because only the
    // child ball is scaled.
    zone.SetRadius(0.2f);
    zone.SetTrigger(true);
    engine::Runtime& rt = o.runtime();
    Shape(rt, "Ball", o, Mesh::Sphere(), paint, {}, {size, size, size});
}

// A pooled homing shot of kind Shot: its ball, its speed, and the impacts it leaves.
template <class Shot>
engine::Template ShotTemplate(const Paint& paint, float size, float speed, Pool& impacts) {
    // Paint and impacts are held by reference, so both must outlive the template; they come from
    // Look() and from the scene's Pools. The impact pool's address is all that a shot stores, so
    // that pool may be filled later.
    return [&paint, size, speed, &impacts](GameObject& o) {
        BulletBody(o, paint, size);
        auto& b = o.Add<Shot>();
        b.Speed = speed;
        b.impactParticle = &impacts;
    };
}

// Every pool of the field, on an object of the scene so that they last as long as it does.
struct Pools : engine::Behaviour {
    // Towers, tanks and spawners hold the addresses of these members from before they are filled.
    // Fill them by assignment, in place; moving them into a container that grows would leave those
    // pointers dangling.
    Pool impacts, explosions, towerBullets, spit, tankShells, playerShells, biters, spitters, tanks;
};

// An insect: a segmented body on six legs with mandibles. Clips: run, attack (its bite or spit
// lands half-way), death (it rolls over) and victory (it hops).
engine::Template InsectTemplate(bool spitter, Pools& pools, engine::Transform& view) {
    // Runs once for each pooled insect and builds the body, the Enemy behaviour and the clips.
    // Child names matter here: the clip tracks find their parts by paths such as
    // "Body/Head/MandibleL", so a renamed part must be renamed in its track too.
    return [spitter, &pools, &view](GameObject& o) {
        engine::Runtime& rt = o.runtime();
        const Looks& l = Look();
        const auto& skin = spitter ? l.spitterShell : l.shell;
        o.SetTag("enemyBug");
        auto& hp = o.Add<EnemyHp>();
        hp.EnemyHP = spitter ? 50 : 80;
        auto& body = o.Add<engine::Body>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        // Its body, where bullets and the shell's line strike it; a biter stops at what it
        // touches, a spitter at what comes within its reach (an untagged volume of its own).
        auto& hit = o.Add<engine::SphereCollider>();
        // Set on the unscaled root, so these are true sizes: the sphere spans from 0.3 below the
        // ground to 1.1 above it.
        hit.SetRadius(0.7f);
        hit.SetCentre({0.0f, 0.4f, 0.0f});
        hit.SetTrigger(true);
        if (spitter) {
            auto& reach = Child(rt, "Reach", o).Add<engine::SphereCollider>();
            reach.SetRadius(2.6f);
            reach.SetTrigger(true);
        }

        // The 1.7 scale applies to everything beneath, so the head at z 0.3 ends up 0.51 ahead of
        // the centre. The height of 0.35 is also the first key of the run, death and victory
        // clips; change them together or the body will jump.
        GameObject& b = Child(rt, "Body", o, {0.0f, 0.35f, 0.0f}, {1.7f, 1.7f, 1.7f});
        Shape(rt, "Abdomen", b, Mesh::Sphere(), skin, {0.0f, 0.05f, -0.42f}, {0.42f, 0.34f, 0.56f});
        Shape(rt, "Thorax", b, Mesh::Sphere(), skin, {0.0f, 0.0f, 0.0f}, {0.3f, 0.26f, 0.32f});
        GameObject& head = Child(rt, "Head", b, {0.0f, 0.02f, 0.3f});
        Shape(rt, "Skull", head, Mesh::Sphere(), skin, {}, {0.24f, 0.22f, 0.24f});
        Shape(rt, "EyeL", head, Mesh::Sphere(), l.eye, {-0.09f, 0.06f, 0.08f}, {0.07f, 0.07f, 0.07f});
        Shape(rt, "EyeR", head, Mesh::Sphere(), l.eye, {0.09f, 0.06f, 0.08f}, {0.07f, 0.07f, 0.07f});
        // The side is -1 for left and 1 for right, and multiplies x offsets and angles so that one
        // set of numbers gives mirrored halves.
        for (int side : {-1, 1}) {
            GameObject& jaw = Child(rt, side < 0 ? "MandibleL" : "MandibleR", head, {0.06f * side, -0.04f, 0.12f});
            Shape(rt, "Blade", jaw, Mesh::Cube(), l.jaw, {0.0f, 0.0f, 0.07f}, {0.04f, 0.04f, 0.16f})
                .transform()
                .SetLocalRotation(Quat::Euler(0.0f, -25.0f * side, 0.0f));
        }
        // Where spit leaves from. It is a child of the head, so it goes forward with the attack's
        // lunge; at rest it is (0.3 + 0.25) * 1.7 = 0.935 ahead of the insect's centre.
        GameObject& mouth = Child(rt, "Mouth", head, {0.0f, 0.0f, 0.25f});
        // Legs 1 to 3 are on the left and 4 to 6 on the right, each side going from back to front.
        // For i = 4 the side is 1 and i % 3 is 1, so Leg5 is the right middle leg at z 0.
        for (int i = 0; i < 6; ++i) {
            const int side = i < 3 ? -1 : 1;
            const float z = -0.12f + 0.12f * static_cast<float>(i % 3);
            // An empty pivot at the body's flank. The run clip turns this hinge, so the shin
            // swings about its root and keeps its own downward slant.
            GameObject& hinge = Child(rt, "Leg" + std::to_string(i + 1), b, {0.12f * side, -0.02f, z});
            GameObject& legPart = Shape(rt, "Shin", hinge, Mesh::Cube(), l.leg, {0.2f * side, -0.14f, 0.0f},
                                        {0.36f, 0.04f, 0.04f});
            legPart.transform().SetLocalRotation(Quat::Euler(0.0f, 0.0f, -35.0f * side));
        }

        HealthText(rt, o, {0.0f, 1.5f, 0.0f}, view, nullptr, &hp).SetSize(0.5f);
        auto& e = o.Add<Enemy>();
        e.Enemybug = &o;
        e.Speed = spitter ? 1.2f : 1.6f;
        e.shootElement = &mouth.transform();
        // Biters are given the spit pool as well, but their attack clip calls GetDamage and not
        // Shooting.
        e.bullet = &pools.spit;

        auto run = std::make_shared<AnimationClip>(0.5f, true);
        for (int i = 0; i < 6; ++i) {
            // Neighbouring legs turn opposite ways. The same turn moves a left and a right foot in
            // opposite directions, so legs 1, 3, 4 and 6 step together while 2 and 5 step against
            // them.
            const float swing = (i % 2 == 0 ? 25.0f : -25.0f);
            engine::TransformTrack& t = run->Track("Body/Leg" + std::to_string(i + 1));
            t.RotationKey(0.0f, Quat::Euler(0.0f, swing, 0.0f))
                .RotationKey(0.25f, Quat::Euler(0.0f, -swing, 0.0f))
                .RotationKey(0.5f, Quat::Euler(0.0f, swing, 0.0f));
        }
        // First and last keys are equal, here and in the leg tracks, so the loop closes without a
        // jerk.
        run->Track("Body").PositionKey(0.0f, {0.0f, 0.35f, 0.0f}).PositionKey(0.25f, {0.0f, 0.39f, 0.0f}).PositionKey(0.5f, {0.0f, 0.35f, 0.0f});
        auto attack = std::make_shared<AnimationClip>(1.0f, true);
        // The head lunges from z 0.3 to 0.48 and back. A spitter lifts it on the way, to 0.12,
        // while a biter dips to -0.02.
        attack->Track("Body/Head")
            .PositionKey(0.0f, {0.0f, 0.02f, 0.3f})
            .PositionKey(0.5f, {0.0f, spitter ? 0.12f : -0.02f, 0.48f})
            .PositionKey(1.0f, {0.0f, 0.02f, 0.3f});
        for (int side : {-1, 1}) {
            attack->Track(std::string("Body/Head/") + (side < 0 ? "MandibleL" : "MandibleR"))
                .RotationKey(0.0f, Quat::Euler(0.0f, -20.0f * side, 0.0f))
                .RotationKey(0.5f, Quat::Euler(0.0f, 25.0f * side, 0.0f))
                .RotationKey(1.0f, Quat::Euler(0.0f, -20.0f * side, 0.0f));
        }
        // The event falls at the clip's midpoint, when the lunge is furthest out; if the keys are
        // retimed, move it with them. It is bound to this insect's own Enemy, which is why the
        // attack clip is built per insect and cannot be shared.
        if (spitter) attack->AddEvent(engine::ClipEvent::Call(0.5f, &e, &Enemy::Shooting));
        else attack->AddEvent(engine::ClipEvent::Call(0.5f, &e, &Enemy::GetDamage));
        // Not looped, unlike the other three, so the roll happens once. The body also drops by 0.1
        // as it turns onto its back.
        auto death = std::make_shared<AnimationClip>(0.8f, false);
        death->Track("Body")
            .RotationKey(0.0f, Quat::Identity())
            .RotationKey(0.8f, Quat::Euler(0.0f, 0.0f, 180.0f))
            .PositionKey(0.0f, {0.0f, 0.35f, 0.0f})
            .PositionKey(0.8f, {0.0f, 0.25f, 0.0f});
        auto victory = std::make_shared<AnimationClip>(0.6f, true);
        victory->Track("Body").PositionKey(0.0f, {0.0f, 0.35f, 0.0f}).PositionKey(0.3f, {0.0f, 0.9f, 0.0f}).PositionKey(0.6f, {0.0f, 0.35f, 0.0f});

        auto& anim = o.Add<engine::AnimationController>();
        anim.AddState("Run", run);
        anim.AddState("Attack", attack);
        anim.AddState("Death", death);
        anim.AddState("Victory", victory);
        // The conditions rank the states: death, victory, attack, run. Each lower one requires the
        // higher flags to be false, so at most one holds at a time: with Attack and Death both
        // true only the move to Death is open. Mind that the running flag is spelled "RUN" while
        // its state is "Run".
        anim.AddTransitionFromAny("Death").WhenBool("Death", true);
        anim.AddTransitionFromAny("Victory").WhenBool("Victory", true).WhenBool("Death", false);
        anim.AddTransitionFromAny("Attack").WhenBool("Attack", true).WhenBool("Death", false).WhenBool("Victory", false);
        anim.AddTransitionFromAny("Run").WhenBool("RUN", true).WhenBool("Attack", false).WhenBool("Death", false).WhenBool("Victory", false);
    };
}

// A turret on a hull between two tracks; the enemy's is red with one barrel.
void TankLooks(engine::Runtime& rt, GameObject& hull, GameObject& turret, const Paint& paint) {
    // Draws only what the two tanks share; each builder adds its own barrels and muzzles. Dome and
    // top hang under the turret, so they turn with it and leave the hull still.
    const Looks& l = Look();
    Shape(rt, "Hull", hull, Mesh::Cube(), paint, {0.0f, 0.45f, 0.0f}, {1.4f, 0.5f, 2.0f});
    Shape(rt, "TrackL", hull, Mesh::Cube(), l.track, {-0.8f, 0.3f, 0.0f}, {0.35f, 0.5f, 2.2f});
    Shape(rt, "TrackR", hull, Mesh::Cube(), l.track, {0.8f, 0.3f, 0.0f}, {0.35f, 0.5f, 2.2f});
    Shape(rt, "Dome", turret, Mesh::Cylinder(), paint, {}, {0.9f, 0.2f, 0.9f});
    Shape(rt, "Top", turret, Mesh::Cube(), paint, {0.0f, 0.15f, -0.1f}, {0.7f, 0.25f, 0.8f});
}

// Builds a pooled enemy tank. It carries the same tag and health type as the insects, so code that
// looks for either treats both kinds alike.
engine::Template EnemyTankTemplate(Pools& pools, engine::Transform& view) {
    return [&pools, &view](GameObject& o) {
        engine::Runtime& rt = o.runtime();
        const Looks& l = Look();
        // The hull on the body itself, so a tank back from its pool reuses its physics as it was.
        o.SetTag("enemyBug");
        o.Add<EnemyHp>().EnemyHP = 40;
        auto& body = o.Add<engine::Body>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& box = o.Add<engine::BoxCollider>();
        box.SetSize({1.6f, 2.4f, 2.2f});
        // Its range: a tank within it is shelled.
        auto& range = Child(rt, "Range", o).Add<engine::SphereCollider>();
        range.SetRadius(5.0f);
        range.SetTrigger(true);
        GameObject& hull = Child(rt, "Hull", o);
        // A child of the hull here, whereas the player's turret sits beside its chassis; turning
        // this hull therefore carries the turret round.
        GameObject& turret = Child(rt, "Turret", hull, {0.0f, 0.85f, 0.0f});
        TankLooks(rt, hull, turret, l.enemyTank);
        // The cylinder stands along y until it is turned, so its 0.5 scale is along the barrel and
        // the two 0.12 are its thickness.
        Shape(rt, "Barrel", turret, Mesh::Cylinder(), l.metal, {0.0f, 0.1f, 0.7f}, {0.12f, 0.5f, 0.12f})
            .transform()
            .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
        GameObject& muzzle = Child(rt, "Muzzle", turret, {0.0f, 0.1f, 1.25f});
        auto& flash = Sparks(muzzle, Color::FromHex(0xFFB040), 3.0f, 0.08f, 0.25f);
        flash.spread = 25.0f;
        Bang(muzzle, 0.4f);
        auto& e = o.Add<TankEnemy>();
        e.Enemybug = &o;
        e.Speed = 0.9f;
        e.shootDelay = 1.6f;
        e.shootElement = &muzzle.transform();
        e.bullet = &pools.tankShells;
        e.DestroyParticle = &pools.explosions;
        e.ShootFX.push_back(&flash);
        // Looks the counter up on the object, so it has to come after the EnemyHp has been added
        // above.
        HealthText(rt, o, {0.0f, 2.4f, 0.0f}, view, nullptr, o.Get<EnemyHp>());
    };
}

// --- Scene parts ----------------------------------------------------------------------------

GameObject& BuildCastle(engine::Runtime& rt, const std::string& name, Vec3 at, int32_t health, engine::Transform& view) {
    // The root holds the tag, health, collider and ruin check, while the drawn parts go under
    // "Walls" so that they can be squashed as one.
    const Looks& l = Look();
    GameObject& c = rt.CreateObject(name);
    c.transform().SetPosition(at);
    c.SetTag("Castle");
    c.Add<TowerHP>().CastleHp = health;
    auto& box = c.Add<engine::BoxCollider>();
    box.SetSize({3.0f, 3.0f, 3.0f});
    // Raised by half its height, so the box stands on the ground and reaches up to 3.
    box.SetCentre({0.0f, 1.5f, 0.0f});
    GameObject& walls = Child(rt, "Walls", c);
    Shape(rt, "Keep", walls, Mesh::Cube(), l.stone, {0.0f, 1.1f, 0.0f}, {2.4f, 2.2f, 2.4f});
    // The keep's face is at z -1.2, so a centre at -1.21 leaves the door standing just proud of
    // it, on the side towards the camera.
    Shape(rt, "Door", walls, Mesh::Cube(), l.gate, {0.0f, 0.5f, -1.21f}, {0.7f, 1.0f, 0.05f});
    for (int i = 0; i < 4; ++i) {
        // The index gives the four corners: 0 is (-1.3, -1.3), 1 is (1.3, -1.3), 2 is (-1.3, 1.3)
        // and 3 is (1.3, 1.3).
        const float x = (i % 2 == 0 ? -1.3f : 1.3f), z = (i < 2 ? -1.3f : 1.3f);
        Shape(rt, "Turret", walls, Mesh::Cylinder(), l.stone, {x, 1.5f, z}, {0.7f, 1.5f, 0.7f});
        Shape(rt, "Cone", walls, Mesh::Cylinder(), l.roof, {x, 3.2f, z}, {0.85f, 0.2f, 0.85f});
    }
    Shape(rt, "Pole", walls, Mesh::Cylinder(), l.metal, {0.0f, 2.9f, 0.0f}, {0.06f, 0.7f, 0.06f});
    Shape(rt, "Flag", walls, Mesh::Cube(), l.flag, {0.3f, 3.35f, 0.0f}, {0.6f, 0.35f, 0.03f});
    c.Add<Ruin>().walls = &walls.transform();
    HealthText(rt, c, {0.0f, 4.4f, 0.0f}, view, c.Get<TowerHP>(), nullptr);
    return c;
}

// Spreads a tower over several objects. The base carries the tag, health and solid box, the head
// is the part given to Tower for aiming, and the root holds the Tower and, for a catcher, the
// animator. A shooter gets a muzzle, flash and bullet pool; a catcher gets none of these and
// strikes through its clip's event.
Tower& BuildTower(engine::Runtime& rt, const std::string& name, Vec3 at, bool catcher, Pools& pools, engine::Transform& view) {
    const Looks& l = Look();
    GameObject& t = rt.CreateObject(name);
    t.transform().SetPosition(at);
    GameObject& base = Child(rt, "Base", t);
    base.SetTag("Building");
    base.Add<TowerHP>().CastleHp = 60;
    auto& box = base.Add<engine::BoxCollider>();
    box.SetSize({1.4f, 2.4f, 1.4f});
    box.SetCentre({0.0f, 1.2f, 0.0f});
    Shape(rt, "Pillar", base, Mesh::Cylinder(), l.towerStone, {0.0f, 1.0f, 0.0f}, {1.2f, 1.0f, 1.2f});
    Shape(rt, "Ring", base, Mesh::Cylinder(), l.stone, {0.0f, 2.05f, 0.0f}, {1.45f, 0.1f, 1.45f});
    GameObject& head = Child(rt, "Head", t, {0.0f, 2.4f, 0.0f});
    Tower& tw = t.Add<Tower>();
    tw.Catcher = catcher;
    tw.Towerbug = &base;
    tw.LookAtObj = &head.transform();
    tw.DestroyParticle = &pools.explosions;
    if (!catcher) {
        Shape(rt, "Cap", head, Mesh::Sphere(), l.metal, {}, {0.8f, 0.6f, 0.8f});
        Shape(rt, "Barrel", head, Mesh::Cylinder(), l.metal, {0.0f, 0.05f, 0.5f}, {0.14f, 0.4f, 0.14f})
            .transform()
            .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
        GameObject& muzzle = Child(rt, "Muzzle", head, {0.0f, 0.05f, 0.95f});
        auto& flash = Sparks(muzzle, Color::FromHex(0xFFE070), 2.5f, 0.07f, 0.2f);
        flash.spread = 20.0f;
        Bang(muzzle, 0.25f);
        tw.shootElement = &muzzle.transform();
        tw.bullet = &pools.towerBullets;
        tw.ShootFX.push_back(&flash);
        // Kept equal to the number of entries in ShootFX, one here; change it along with the list.
        tw.ShootFX_size = 1;
        tw.shootDelay = 1.1f;
    } else {
        // The catcher's grabbing arm: raised at rest ("T_pose"), swung down at the target to catch.
        Shape(rt, "Cap", head, Mesh::Cube(), l.catcher, {}, {0.8f, 0.5f, 0.8f});
        GameObject& arm = Child(rt, "Arm", head, {0.0f, 0.1f, 0.3f});
        Shape(rt, "Beam", arm, Mesh::Cube(), l.catcher, {0.0f, 0.0f, 1.0f}, {0.15f, 0.15f, 2.0f});
        for (int side : {-1, 1})
            Shape(rt, side < 0 ? "ClawL" : "ClawR", arm, Mesh::Cube(), l.metal, {0.15f * side, -0.1f, 2.05f},
                  {0.06f, 0.35f, 0.2f})
                .transform()
                .SetLocalRotation(Quat::Euler(0.0f, 0.0f, 20.0f * side));
        // The rest angle, repeated in the T_pose key and at both ends of the attack clip. All of
        // them have to agree, or the arm will jump between states.
        arm.transform().SetLocalRotation(Quat::Euler(-50.0f, 0.0f, 0.0f));
        tw.shootDelay = 1.2f;
        auto tpose = std::make_shared<AnimationClip>(0.4f, false);
        tpose->Track("Head/Arm").RotationKey(0.4f, Quat::Euler(-50.0f, 0.0f, 0.0f));
        auto attack = std::make_shared<AnimationClip>(1.0f, true);
        attack->Track("Head/Arm")
            .RotationKey(0.0f, Quat::Euler(-50.0f, 0.0f, 0.0f))
            .RotationKey(0.5f, Quat::Euler(35.0f, 0.0f, 0.0f))
            .RotationKey(1.0f, Quat::Euler(-50.0f, 0.0f, 0.0f));
        // Strikes at 0.5, when the arm is at its lowest, 35 degrees down. It calls this tower's
        // own Tower, so the clip belongs to it alone.
        attack->AddEvent(engine::ClipEvent::Call(0.5f, &tw, &Tower::GetDamage));
        auto& anim = t.Add<engine::AnimationController>();
        anim.AddState("T_pose", tpose);
        anim.AddState("Attack", attack);
        anim.AddTransitionFromAny("Attack").WhenBool("Attack", true);
        // Requires Attack to be false, so if both flags are set the attack wins.
        anim.AddTransitionFromAny("T_pose").WhenBool("T_pose", true).WhenBool("Attack", false);
    }
    GameObject& range = Child(rt, "Range", t, {0.0f, 0.5f, 0.0f});
    auto& zone = range.Add<engine::SphereCollider>();
    // The catcher's volume is smaller, as its arm reaches only about two units and fires nothing.
    zone.SetRadius(catcher ? 3.5f : 6.0f);
    zone.SetTrigger(true);
    // The trigger is on a child of its own, apart from the base's solid box, and needs to be told
    // which Tower it serves.
    range.Add<TowerTrigger>().twr = &tw;
    // The label hangs on the root but counts the base's health, since the root has no TowerHP.
    HealthText(rt, t, {0.0f, 3.6f, 0.0f}, view, base.Get<TowerHP>(), nullptr);
    return tw;
}

// Builds the one tank the player drives. Its health is a TowerHP, as for castles and towers, so
// its label goes through the castle argument.
EngineTank& BuildPlayerTank(engine::Runtime& rt, Vec3 at, Pools& pools, engine::Camera& cam) {
    const Looks& l = Look();
    GameObject& t = rt.CreateObject("PlayerTank");
    t.transform().SetPosition(at);
    t.SetTag("Tank");
    t.Add<TowerHP>().CastleHp = 200;
    auto& body = t.Add<engine::Body>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& box = t.Add<engine::BoxCollider>();
    box.SetSize({1.8f, 1.2f, 2.4f});
    box.SetCentre({0.0f, 0.6f, 0.0f});
    GameObject& hull = Child(rt, "Chassis", t);
    GameObject& turret = Child(rt, "Turret", t, {0.0f, 0.85f, 0.0f});
    TankLooks(rt, hull, turret, l.player);
    auto& tank = t.Add<EngineTank>();
    for (int side : {-1, 1}) {
        Shape(rt, side < 0 ? "BarrelL" : "BarrelR", turret, Mesh::Cylinder(), l.metal, {0.22f * side, 0.1f, 0.75f},
              {0.1f, 0.5f, 0.1f})
            .transform()
            .SetLocalRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
    }
    for (int i = 0; i < 2; ++i) {
        // Set at the same x offsets as the barrels, left first. Transform and flash are pushed in
        // the same pass, so equal indexes in shootElement and ShootFX belong to the same muzzle.
        GameObject& m = Child(rt, "Muzzle" + std::to_string(i + 1), turret, {i == 0 ? -0.22f : 0.22f, 0.1f, 1.3f});
        auto& flash = Sparks(m, Color::FromHex(0xFFC060), 3.0f, 0.09f, 0.25f);
        flash.spread = 25.0f;
        Bang(m, 0.6f);
        tank.shootElement.push_back(&m.transform());
        tank.ShootFX.push_back(&flash);
    }
    tank.Tower = &turret;
    tank.bullet = &pools.playerShells;
    tank.DestroyParticle = &pools.explosions;
    tank.Towerbug = &t;
    tank.cam = &cam;
    // These two hold the tank's drawn parts, barrels included; the health label is a child of the
    // root and so is not among them.
    tank.Meshes = {&hull, &turret};
    HealthText(rt, t, {0.0f, 2.4f, 0.0f}, cam.transform(), t.Get<TowerHP>(), nullptr);
    return tank;
}

void BuildField(engine::Runtime& rt, const std::vector<Vec3>& insectPath, const std::vector<Vec3>& tankPath) {
    const Looks& l = Look();
    GameObject& ground = rt.CreateObject("Ground");
    ground.transform().SetLocalScale({4.0f, 1.0f, 3.0f});
    Paintwork(ground, Mesh::Plane(), l.grass);
    // The paths, one flat slab per leg.
    auto lay = [&](const std::vector<Vec3>& way, const std::string& name, float width) {
        GameObject& p = rt.CreateObject(name);
        // Written as i + 1 < size so that an empty path lays nothing; size() - 1 would wrap round
        // to a huge number.
        for (std::size_t i = 0; i + 1 < way.size(); ++i) {
            const Vec3 a = way[i], b = way[i + 1];
            const Vec3 mid = (a + b) * 0.5f;
            // Lengthened by one width, half at each end, so that slabs fill the corners where legs
            // meet. The first insect leg is 9 long and gets a slab of 10.6 centred at x -11.5.
            const float len = engine::Distance(a, b) + width;
            GameObject& slab = Shape(rt, "Leg", p, Mesh::Cube(), l.path, {mid.x, 0.01f, mid.z}, {width, 0.02f, len});
            // Turns the slab's z axis along the leg. Two equal points in a row would give no
            // direction, so paths must not repeat a point.
            slab.transform().SetLocalRotation(Quat::LookRotation(b - a));
        }
    };
    lay(insectPath, "InsectRoad", 1.6f);
    lay(tankPath, "TankRoad", 2.2f);
    // Rocks: buildings for the shell, which bursts on them.
    const Vec3 rocks[] = {{-12.0f, 0.0f, -3.0f}, {10.0f, 0.0f, -2.5f}, {-2.0f, 0.0f, 9.0f}};
    int k = 0;
    for (const Vec3& at : rocks) {
        GameObject& r = rt.CreateObject("Rock" + std::to_string(++k));
        r.transform().SetPosition(at);
        r.SetTag("Building");
        // The box is on the unturned root, so it stays square to the axes while the stone drawn in
        // it is tilted and turned by 20, 40 or 60 degrees.
        auto& box = r.Add<engine::BoxCollider>();
        box.SetSize({1.6f, 1.2f, 1.4f});
        box.SetCentre({0.0f, 0.6f, 0.0f});
        Shape(rt, "Stone", r, Mesh::Cube(), l.rock, {0.0f, 0.6f, 0.0f}, {1.6f, 1.2f, 1.4f})
            .transform()
            .SetLocalRotation(Quat::Euler(5.0f, 20.0f * static_cast<float>(k), 3.0f));
    }
}

// The posts stand apart along z, so the opening faces along x, the way both roads leave. The clear
// width is 2.2, just enough for a tank 1.95 across its tracks. Nothing here has a collider.
GameObject& Gate(engine::Runtime& rt, const std::string& name, Vec3 at) {
    const Looks& l = Look();
    GameObject& g = rt.CreateObject(name);
    g.transform().SetPosition(at);
    Shape(rt, "PostL", g, Mesh::Cube(), l.gate, {0.0f, 1.2f, -1.3f}, {0.4f, 2.4f, 0.4f});
    Shape(rt, "PostR", g, Mesh::Cube(), l.gate, {0.0f, 1.2f, 1.3f}, {0.4f, 2.4f, 0.4f});
    Shape(rt, "Lintel", g, Mesh::Cube(), l.gate, {0.0f, 2.5f, 0.0f}, {0.5f, 0.3f, 3.0f});
    return g;
}

// Serves both spawner types, which share these field names. Pool and gate are stored by address,
// so they must last as long as the spawner.
template <class Spawner>
Spawner& Wave(engine::Runtime& rt, const std::string& name, Pool& pool, engine::Transform& gate,
              const std::vector<engine::Transform*>& way, int32_t size, float interval, float start) {
    auto& s = rt.CreateObject(name).Add<Spawner>();
    s.EnemyPrefab = &pool;
    s.spawnPoint = &gate;
    s.WayPoints = way;
    s.WaveSize = size;
    s.EnemyInterval = interval;
    s.startTime = start;
    return s;
}

void BuildTowerDefence(engine::Runtime& rt) {
    rt.screen().SetOrientation(engine::Orientation::LandscapeLeft);
    rt.CreateObject("LevelReporting").Add<home::LevelReporting>().gg = home::GameTitle::TowerDefence;
    // Made before anything else that needs a pool. Up to the end of this function the pools are
    // empty, and only their addresses may be used.
    Pools* pools = &rt.CreateObject("Pools").Add<Pools>();

    GameObject& camObject = rt.CreateObject("Camera");
    camObject.transform().SetPosition({0.0f, 17.0f, -17.5f});
    // The target is 17 ahead and 17 below, so the camera looks down at 45 degrees.
    camObject.transform().LookAt(Vec3{0.0f, 0.0f, -0.5f});
    auto& cam = camObject.Add<engine::Camera>();
    cam.SetFieldOfView(50.0f);
    cam.SetClearColor(Color::FromHex(0x8CB8E0));
    camObject.Add<engine::AudioListener>();
    GameObject& sun = rt.CreateObject("Sun");
    sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
    auto& light = sun.Add<engine::Light>();
    light.intensity = 1.0f;
    light.ambient = Color(0.35f, 0.35f, 0.4f);

    const std::vector<Vec3> insectPath = {{-16.0f, 0.0f, 7.0f}, {-7.0f, 0.0f, 7.0f}, {-7.0f, 0.0f, -1.0f},
                                          {3.0f, 0.0f, -1.0f},  {3.0f, 0.0f, 6.0f},  {16.0f, 0.0f, 6.0f}};
    const std::vector<Vec3> tankPath = {{-17.0f, 0.0f, -9.0f}, {-6.0f, 0.0f, -9.0f}, {6.0f, 0.0f, -9.0f}, {17.0f, 0.0f, -9.0f}};
    BuildField(rt, insectPath, tankPath);

    // Skips the first point, which is the gate where units appear. The six insect points thus give
    // five transforms, Point1 to Point5, in walking order.
    auto waypoints = [&rt](const std::string& name, const std::vector<Vec3>& way) {
        GameObject& root = rt.CreateObject(name);
        std::vector<engine::Transform*> out;
        for (std::size_t i = 1; i < way.size(); ++i) {
            GameObject& w = Child(rt, "Point" + std::to_string(i), root, way[i]);
            out.push_back(&w.transform());
        }
        return out;
    };
    const std::vector<engine::Transform*> insectWay = waypoints("InsectPath", insectPath);
    const std::vector<engine::Transform*> tankWay = waypoints("TankPath", tankPath);
    GameObject& insectGate = Gate(rt, "InsectGate", insectPath.front());
    GameObject& tankGate = Gate(rt, "TankGate", tankPath.front());

    // Both castles stand on the insect road: this one on the leg from (3, -1) to (3, 6), the next
    // on the last leg along z 6. Moving a castle or the path has to keep that, or insects will
    // walk past.
    BuildCastle(rt, "Castle1", {3.0f, 0.0f, 3.0f}, 120, camObject.transform());
    BuildCastle(rt, "Castle2", {12.0f, 0.0f, 6.0f}, 200, camObject.transform());
    BuildTower(rt, "Tower1", {-10.0f, 0.0f, 3.5f}, false, *pools, camObject.transform());
    // The catcher stands 3 from the leg at x -7 and 3.2 from the one at z -1, so its 3.5 range
    // takes in both.
    BuildTower(rt, "Tower2", {-4.0f, 0.0f, 2.2f}, true, *pools, camObject.transform());
    BuildTower(rt, "Tower3", {7.0f, 0.0f, 2.0f}, false, *pools, camObject.transform());
    BuildTower(rt, "Tower4", {0.0f, 0.0f, 4.0f}, false, *pools, camObject.transform());
    // Turned to face along x, parallel to the tank road. That road is 4 away, so passing enemy
    // tanks, with a range of 5, can reach the player from the start.
    BuildPlayerTank(rt, {-2.0f, 0.0f, -5.0f}, *pools, cam).transform().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));

    // Two minutes of waves: insects that bite, insects that spit, and enemy tanks on their road.
    Wave<WaveSpawn>(rt, "Wave1", pools->biters, insectGate.transform(), insectWay, 6, 2.5f, 2.0f);
    Wave<WaveSpawn>(rt, "Wave2", pools->spitters, insectGate.transform(), insectWay, 4, 3.0f, 22.0f);
    Wave<WaveSpawn>(rt, "Wave3", pools->biters, insectGate.transform(), insectWay, 8, 2.0f, 45.0f);
    Wave<WaveSpawn>(rt, "Wave4", pools->spitters, insectGate.transform(), insectWay, 5, 2.5f, 75.0f);
    Wave<WaveSpawnTanks>(rt, "TankWave1", pools->tanks, tankGate.transform(), tankWay, 2, 14.0f, 8.0f);
    Wave<WaveSpawnTanks>(rt, "TankWave2", pools->tanks, tankGate.transform(), tankWay, 2, 14.0f, 60.0f);

    // Pools, last: everything play takes out is made here.
    const Looks& l = Look();
    // Assigning fills the member in place, so the addresses handed out above now lead to a full
    // pool.
    pools->impacts = Pool(rt, EffectTemplate(Color::FromHex(0xFFB040), 14, 3.0f, 0.12f, 0.4f, 0.25f), 32, "Impact");
    pools->explosions = Pool(rt, EffectTemplate(Color::FromHex(0xFF6020), 40, 5.0f, 0.25f, 0.9f, 0.8f), 6, "Explosion");
    Pool& impacts = pools->impacts;
    pools->towerBullets = Pool(rt, ShotTemplate<TowerBullet>(l.bullet, 0.22f, 14.0f, impacts), 24, "TowerBullet");
    pools->spit = Pool(rt, ShotTemplate<EnemyBullet>(l.spit, 0.2f, 7.0f, impacts), 16, "Spit");
    pools->tankShells = Pool(rt, ShotTemplate<TankEnemyBullet>(l.tankShell, 0.25f, 10.0f, impacts), 8, "TankShell");
    pools->playerShells = Pool(
        rt,
        [&pools = *pools, &l](GameObject& o) {
            // Differs from BulletBody in not being set kinematic, so physics can carry it; gravity
            // is off so that it does not drop on the way.
            auto& body = o.Add<engine::Body>();
            body.SetUseGravity(false);
            body.SetMass(1.0f);
            auto& zone = o.Add<engine::SphereCollider>();
            zone.SetRadius(0.25f);
            zone.SetTrigger(true);
            Shape(o.runtime(), "Ball", o, Mesh::Capsule(), l.tankShell, {}, {0.15f, 0.15f, 0.3f});
            o.Add<BulletTank>().impactParticle = &pools.impacts;
        },
        8, "Shell");
    // Enough for both biter waves together, 6 + 8 = 14, even if no insect has gone back to the
    // pool. Raise it if the waves grow.
    pools->biters = Pool(rt, InsectTemplate(false, *pools, camObject.transform()), 16, "Insect");
    // The spitter waves need 4 + 5 = 9 at most.
    pools->spitters = Pool(rt, InsectTemplate(true, *pools, camObject.transform()), 10, "Spitter");
    // Exactly the two tank waves' total, 2 + 2, so there is no spare: a larger wave needs a larger
    // pool.
    pools->tanks = Pool(rt, EnemyTankTemplate(*pools, camObject.transform()), 4, "EnemyTank");
}

}  // namespace

// Records the builder under the scene's name. It has to run before the scene is asked for by that
// name.
void RegisterTowerDefenceScenes() { engine::SceneRegistry::Add("TowerDefence", BuildTowerDefence); }

}  // namespace games::towerdefence
