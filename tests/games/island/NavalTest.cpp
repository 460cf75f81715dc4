// The island's creatures, boats and rockets.
#include <gtest/gtest.h>

#include "engine/nav/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "games/island/TarvoBoat.h"
#include "games/island/TarvoEnemy.h"
#include "games/island/TarvoRocket.h"
#include "games/island/TarvoTrap.h"
#include "tests/games/island/IslandFixture.h"

namespace island_test {
namespace {

using testing_support::Harness;

// --- Creatures ------------------------------------------------------------------------------

struct Creature {
    GameObject* root = nullptr;
    TarvoEnemy* enemy = nullptr;
    engine::AnimationController* anim = nullptr;
};

Creature AddCreature(engine::Runtime& rt, const std::string& name, Vec3 at, std::vector<engine::Transform*> areas,
                     GameObject& key) {
    Creature c;
    c.root = &rt.CreateObject(name);
    c.root->transform().SetPosition(at);
    auto& body = c.root->Add<engine::Body>();
    // Kinematic and without gravity, so that forces do not push the creature off the path its
    // agent takes.
    body.SetKinematic(true);
    body.SetUseGravity(false);
    auto& agent = c.root->Add<engine::NavAgent>();
    // The box that gets caught sits on a tagged child, not on the root. Its centre is raised by
    // half its height, so it spans 0 to 1 above the creature's feet.
    auto& catchBox = rt.CreateObject("Catch", &c.root->transform());
    catchBox.SetTag("enemy");
    auto& box = catchBox.Add<engine::BoxCollider>();
    box.SetSize({1.0f, 1.0f, 1.0f});
    box.SetCentre({0.0f, 0.5f, 0.0f});
    box.SetTrigger(true);
    c.anim = &c.root->Add<engine::AnimationController>();
    c.anim->AddState("Idle", nullptr);
    c.enemy = &c.root->Add<TarvoEnemy>();
    c.enemy->EnemyAnimator = c.anim;
    c.enemy->Agent = &agent;
    c.enemy->Key = &key.transform();
    // The order matters: SpawnIndex counts through this list, and a killed creature comes back in
    // the next entry.
    c.enemy->SpawnPoints = std::move(areas);
    c.enemy->WalkSpeed = 3.0f;
    c.enemy->TrapTrigger = &box;
    return c;
}

// Spots are given in world coordinates. The area is placed and turned before they are created,
// since moving it afterwards would carry its children along.
engine::Transform& Area(engine::Runtime& rt, const std::string& name, Vec3 at, std::vector<Vec3> spots) {
    auto& area = rt.CreateObject(name);
    area.transform().SetPosition(at);
    // The quarter turn gives the area a facing of its own, so a test can tell that a returning
    // creature took it over.
    area.transform().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
    for (Vec3 s : spots) rt.CreateObject("Spot", &area.transform()).transform().SetPosition(s);
    return area.transform();
}

TarvoTrap& AddTrap(engine::Runtime& rt, Vec3 at) {
    auto& o = rt.CreateObject("Trap");
    o.transform().SetPosition(at);
    auto& zone = o.Add<engine::BoxCollider>();
    zone.SetSize({3.0f, 2.0f, 3.0f});
    zone.SetTrigger(true);
    // Off until the trap is sprung, so a creature can stand in the zone unharmed before that.
    zone.SetEnabled(false);
    auto& trap = o.Add<TarvoTrap>();
    trap.TrapCollider = &zone;
    return trap;
}

struct Meadow {
    Creature creature;
    TarvoTrap* trap = nullptr;
    GameObject* key = nullptr;
};

// Lays everything along one line: the creature starts at the origin, its first spot is at x = 12,
// and the trap's zone covers x from 4.5 to 7.5 on the way. The second area lies well off that
// line, so a return there cannot be mistaken for walking.
Meadow BuildMeadow(Harness& h) {
    Meadow m;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& floor = rt.CreateObject("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        auto& ground = floor.Add<engine::BoxCollider>();
        ground.SetSize({60.0f, 1.0f, 60.0f});
        // The agent needs ground marked walkable; the plain floor from BuildFloor is not marked.
        ground.SetWalkable(true);
        m.key = &Key(rt, "Key", {});
        // Hidden at first, so that finding it active later shows that the creature dropped it.
        m.key->SetActive(false);
        engine::Transform& first = Area(rt, "Area1", {0.0f, 0.0f, 0.0f}, {{12.0f, 0.0f, 0.0f}});
        engine::Transform& second = Area(rt, "Area2", {-15.0f, 0.0f, 10.0f}, {{-15.0f, 0.0f, 18.0f}});
        m.creature = AddCreature(rt, "Creature", {}, {&first, &second}, *m.key);
        m.trap = &AddTrap(rt, {6.0f, 0.0f, 0.0f});
    });
    return m;
}

TEST(IslandCreature, IdlesThreeToFiveSecondsThenWalksToASpotOfItsArea) {
    Harness h;
    Meadow m = BuildMeadow(h);
    h.Step();
    // Read after one step, when the creature has chosen its idle time.
    const float idle = m.creature.enemy->IdleTime;
    EXPECT_GE(idle, 3.0f);
    EXPECT_LE(idle, 5.0f);
    // The cap keeps a creature that never leaves idle from hanging the test; the ASSERT below then
    // fails. The count leaves out the step taken above, which the tolerance of 0.05 allows for.
    int frames = 0;
    while (m.creature.enemy->State == TarvoEnemy::kIdle && frames++ < 400) h.Step();
    EXPECT_NEAR(static_cast<float>(frames) * h.frameTime(), idle, 0.05f);
    ASSERT_EQ(m.creature.enemy->State, TarvoEnemy::kWalk);
    EXPECT_EQ(m.creature.anim->GetInteger("state"), 1);
    // Still walking the frame after its destination was set: the way ahead counts at once.
    h.Step();
    EXPECT_EQ(m.creature.enemy->State, TarvoEnemy::kWalk);
    // The creature logs this line on arrival, so its absence shows that the walk was not taken as
    // finished before it began.
    EXPECT_FALSE(h.log().Contains("===========here============"));

    // 12 units at 3 a second take 4 seconds, plus half a second of slack. The next idle lasts at
    // least 3 seconds, so the creature is still resting at its spot when checked.
    h.StepSeconds(12.0f / 3.0f + 0.5f);
    EXPECT_TRUE(h.log().Contains("===========here============"));
    EXPECT_EQ(m.creature.enemy->State, TarvoEnemy::kIdle);
    EXPECT_EQ(m.creature.anim->GetInteger("state"), 0);
    EXPECT_LT(engine::Distance(m.creature.root->transform().position(), Vec3{12.0f, 0.0f, 0.0f}), 0.2f);
}

TEST(IslandCreature, KilledWhileWalkingDropsItsKeyThereAndComesBackIdleInTheNextArea) {
    Harness h;
    Meadow m = BuildMeadow(h);
    // Walks on to x = 5, just inside the trap's zone, which begins at 4.5, so that springing the
    // trap catches the creature in mid-walk.
    int frames = 0;
    while (m.creature.root->transform().position().x < 5.0f && frames++ < 600) h.Step();
    ASSERT_EQ(m.creature.enemy->State, TarvoEnemy::kWalk);
    m.trap->PlayTrap();
    // Springing only opens the zone; the steps let physics report the overlap and the creature act
    // on it.
    h.Step(2);
    ASSERT_EQ(m.creature.enemy->State, TarvoEnemy::kDead);
    EXPECT_EQ(m.creature.anim->GetInteger("state"), 4);
    // Kept because the creature will be moved away, while the key has to appear at this place.
    const Vec3 caught = m.creature.root->transform().position();
    // The return falls between this wait and the next: nothing has changed at about 0.3 seconds,
    // and all of it has happened by about 0.6.
    h.StepSeconds(0.3f);
    EXPECT_FALSE(m.key->IsActive());
    EXPECT_LT(engine::Distance(m.creature.root->transform().position(), caught), 0.01f);  // lies still

    h.StepSeconds(0.3f);
    EXPECT_TRUE(m.key->IsActive());
    EXPECT_LT(engine::Distance(m.key->transform().position(), caught), 0.01f);
    // The creature returns to the area's own position, not to its spot, which is 8 units further
    // along z.
    EXPECT_LT(engine::Distance(m.creature.root->transform().position(), Vec3{-15.0f, 0.0f, 10.0f}), 0.01f);
    EXPECT_NEAR(m.creature.root->transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_EQ(m.creature.enemy->State, TarvoEnemy::kIdle);
    EXPECT_EQ(m.creature.enemy->SpawnIndex, 1);
    // On again, so the creature can be caught a second time.
    EXPECT_TRUE(m.creature.enemy->TrapTrigger->enabled());
    // Its next walk goes to the new area's spot.
    h.StepSeconds(10.0f);
    EXPECT_LT(engine::Distance(m.creature.root->transform().position(), Vec3{-15.0f, 0.0f, 18.0f}), 0.2f);
}

// Two creatures half a unit apart both stand in the zone, yet one springing may kill just one of
// them.
TEST(IslandTrap, OneKillASpringingAndReadyAgainAfterHalfASecond) {
    Harness h;
    std::vector<Creature> creatures;
    TarvoTrap* trap = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& key = Key(rt, "Key", {});
        // Far outside the trap's zone, so the creature that returns here is not in it again.
        engine::Transform& area = Area(rt, "Area", {30.0f, 0.0f, 0.0f}, {{30.0f, 0.0f, 0.0f}});
        for (int i = 0; i < 2; ++i) {
            creatures.push_back(AddCreature(rt, "Creature" + std::to_string(i), {0.5f * static_cast<float>(i), 0.0f, 0.0f},
                                            {&area}, key));
            // Replaces the single-entry list passed above: a kill moves SpawnIndex on from 0 to 1,
            // and with the area listed twice both entries lead to the same place.
            creatures.back().enemy->SpawnPoints = {&area, &area};
        }
        trap = &AddTrap(rt, {});
    });
    h.Step();
    // Holds both creatures inside the zone. It follows the first step, in which they draw their
    // own idle time and would overwrite this one.
    for (Creature& c : creatures) c.enemy->IdleTime = 100.0f;
    trap->PlayTrap();
    trap->PlayTrap();  // already sprung: nothing more
    h.Step(2);
    // Adds the two comparisons as 0 or 1, because which of the two dies is left open.
    const int dead = (creatures[0].enemy->State == TarvoEnemy::kDead) + (creatures[1].enemy->State == TarvoEnemy::kDead);
    EXPECT_EQ(dead, 1);
    // The kill has used up the springing's power, and the trap cannot be sprung again yet.
    EXPECT_FALSE(trap->TrapPower);
    EXPECT_FALSE(trap->AllowTrap);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(trap->AllowTrap);
    // Ready does not mean open: the zone stays off until the next PlayTrap.
    EXPECT_FALSE(trap->TrapCollider->enabled());
}

// --- Boats and rockets --------------------------------------------------------------------

struct Harbour {
    Explorer e;
    TarvoBoat* boat = nullptr;
    GameObject* mooring = nullptr;
    TarvoEnemyBoat* enemy = nullptr;
    TarvoRocket* rocket = nullptr;         // the enemy's
    TarvoRocket* interceptor = nullptr;    // the boat's
    GameObject* pointer = nullptr;
    GameObject* otherCollider = nullptr;
};

// Makes a rocket that stays inactive until launched, and hands its component back through out
// while returning the object.
GameObject& AddRocket(engine::Runtime& rt, const std::string& name, TarvoRocket*& out) {
    auto& o = rt.CreateObject(name);
    // The body is created before the explosion because BuildHarbour takes child 0 for its
    // MeshRenderer.
    auto& body = rt.CreateObject("Body", &o.transform());
    body.Add<engine::MeshRenderer>(engine::Mesh::Capsule(), engine::Material::Make(engine::Color::White()));
    auto& blast = rt.CreateObject("Explosion", &o.transform());
    blast.SetActive(false);
    out = &o.Add<TarvoRocket>();
    out->Explotion = &blast;
    out->Speed = 20.0f;
    o.SetActive(false);
    return o;
}

// Builds on a loaded Explorer arena, adding the boats straight to its runtime. An updateSpeed of 0
// leaves the player's speed alone aboard; the tests that need another flight length move enemyAt.
Harbour BuildHarbour(Harness& h, float updateSpeed, Vec3 enemyAt = {0.0f, 0.0f, 40.0f}) {
    Harbour b;
    b.e = BuildExplorer(h, {});
    engine::Runtime& rt = h.rt();
    // Holds the player still until a test sets it free, so the distances between the boats stay as
    // laid out.
    b.e.pc->AllowMove = false;
    b.pointer = &rt.CreateObject("Pointer", &b.e.rig.head->transform());
    b.mooring = &rt.CreateObject("Mooring");
    b.mooring->transform().SetPosition({5.0f, 0.0f, 0.0f});
    auto& boatObject = rt.CreateObject("Boat", &b.mooring->transform());
    // The mooring is not turned, so the boat lies at (5, 0.2, 2) in the world. Its own offset and
    // 30 degree turn let a test check that leaving restores the whole pose, not just the parent.
    boatObject.transform().SetLocalPosition({0.0f, 0.2f, 2.0f});
    boatObject.transform().SetLocalRotation(Quat::Euler(0.0f, 30.0f, 0.0f));
    b.boat = &boatObject.Add<TarvoBoat>();
    b.boat->Player = &b.e.rig.root->transform();
    b.boat->_Parent = &b.e.rig.heading->transform();
    b.boat->BoatKeeper = &b.mooring->transform();
    b.boat->_Position = {0.0f, -1.6f, 0.5f};
    b.boat->CancelGravity = true;
    b.boat->CancelUI = true;
    b.boat->UiPointer = b.pointer;
    b.boat->UpdateSpeed = updateSpeed;
    auto& point = rt.CreateObject("RocketPoint", &boatObject.transform());
    point.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    b.boat->RocketPoint = &point.transform();

    auto& enemyObject = rt.CreateObject("EnemyBoat");
    enemyObject.transform().SetPosition(enemyAt);
    b.enemy = &enemyObject.Add<TarvoEnemyBoat>();
    auto& launch = rt.CreateObject("Launch", &enemyObject.transform());
    launch.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    b.enemy->RocketPoint = &launch.transform();
    GameObject& rocket = AddRocket(rt, "EnemyRocket", b.rocket);
    b.enemy->Rocket = &rocket;
    b.rocket->Boat = b.boat;
    b.rocket->EnemyBoat = b.enemy;
    // The enemy's rocket gets its target here. The interceptor has none until the boat fires it or
    // a test sets one.
    b.rocket->Target = &boatObject.transform();
    b.otherCollider = &rt.CreateObject("Other");
    auto& other = b.otherCollider->Add<engine::BoxCollider>();
    b.rocket->OtherCollider = &other;
    AddRocket(rt, "Interceptor", b.interceptor);
    // Marks the rocket as the boat's own; the enemy's keeps the default.
    b.interceptor->Player = true;
    // The boat knows enemy rockets by the renderer of their body, so a burst shows as that
    // renderer being switched off.
    b.boat->EnemyRockets = {rocket.transform().Child(0)->gameObject().Get<engine::MeshRenderer>()};
    b.boat->MyRockets = {&b.interceptor->transform()};
    // One frame, so the new components have started before a test calls them.
    h.Step();
    return b;
}

TEST(IslandBoat, BoardingCarriesTheBoatAndLeavingMoorsIt) {
    Harness h;
    Harbour b = BuildHarbour(h, 0.0f);
    const Vec3 moored = b.boat->transform().position();
    // The same call boards and leaves: the first carries the boat under the player's heading, the
    // second puts it back on its mooring.
    b.boat->Boat();
    EXPECT_TRUE(b.boat->OnBoat);
    EXPECT_EQ(b.boat->transform().parent(), &b.e.rig.heading->transform());
    EXPECT_FALSE(b.e.pc->Gravity);
    EXPECT_FALSE(b.pointer->IsActive());
    b.e.pc->AllowMove = true;
    h.StepSeconds(1.0f);
    EXPECT_GT(engine::Distance(b.boat->transform().position(), moored), 5.0f);
    // Hidden by hand, so that the check at the end can pass only if the landing shows it.
    b.e.arrow->SetActive(false);
    b.boat->Boat();
    EXPECT_FALSE(b.boat->OnBoat);
    EXPECT_EQ(b.boat->transform().parent(), &b.mooring->transform());
    // Back in its exact place although the player has moved on in the meantime.
    EXPECT_LT(engine::Distance(b.boat->transform().position(), moored), 0.001f);
    EXPECT_NEAR(b.boat->transform().eulerAngles().y, 30.0f, 0.01f);
    EXPECT_TRUE(b.e.pc->Gravity);
    EXPECT_TRUE(b.pointer->IsActive());
    EXPECT_TRUE(b.e.arrow->IsActive());  // a landing shows the arrow
}

TEST(IslandBoat, LeavingGivesBackTheSpeedFromBeforeBoarding) {
    // An update speed of 0 keeps the player's 7 aboard, while 15 replaces it; leaving must give 7
    // in either case.
    struct Case {
        float updateSpeed, aboard;
    } cases[] = {{0.0f, 7.0f}, {15.0f, 15.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updateSpeed);
        Harness h;
        Harbour b = BuildHarbour(h, c.updateSpeed);
        // Set before boarding, since that is the speed leaving has to give back.
        b.e.pc->Speed = 7.0f;
        b.boat->Boat();
        EXPECT_EQ(b.e.pc->Speed, c.aboard);
        b.boat->Boat();
        EXPECT_EQ(b.e.pc->Speed, 7.0f);
    }
}

// Runs the same hit twice, with the player aboard and ashore; the end state must be the same, with
// the boat moored and the war over.
TEST(IslandRocket, AnEnemyRocketArrivingEndsTheWarAndThrowsOffOnlyAPlayerAboard) {
    for (bool aboard : {true, false}) {
        SCOPED_TRACE(aboard ? "aboard" : "ashore");
        Harness h;
        // The enemy lies 10 units from the mooring along z, which keeps the flight short.
        Harbour b = BuildHarbour(h, 0.0f, {5.0f, 0.0f, 12.0f});
        b.boat->Boat();
        b.boat->DeclareWar(false);  // no defence: the rocket gets through
        b.enemy->DeclareWar(true);
        // The second call steps off again after war is declared, so the rocket flies at an empty
        // boat.
        if (!aboard) b.boat->Boat();
        // The enemy boat launches in its update, not in DeclareWar, so it takes a frame for the
        // rocket to become active.
        h.Step();
        ASSERT_TRUE(b.rocket->gameObject().IsActive());
        int frames = 0;
        while (b.enemy->War && frames++ < 500) h.Step();
        EXPECT_FALSE(b.enemy->War);
        EXPECT_FALSE(b.boat->Fire);
        EXPECT_FALSE(b.boat->OnBoat);
        EXPECT_EQ(b.boat->transform().parent(), &b.mooring->transform());
        // A hit also switches off the collider given to the rocket, which started out enabled.
        EXPECT_FALSE(b.otherCollider->Get<engine::BoxCollider>()->enabled());
        EXPECT_TRUE(b.rocket->Explotion->IsActive());
        // Put away a second later, and not launched again: the war is over.
        h.StepSeconds(1.1f);
        EXPECT_FALSE(b.rocket->gameObject().IsActive());
        EXPECT_FALSE(b.rocket->Explotion->IsActive());
        // Ready to fly again, though with the war over nothing launches it.
        EXPECT_TRUE(b.rocket->AllowMove);
    }
}

// The boat is not boarded here, so it stays on its mooring as a fixed target about 40 units away
// along z.
TEST(IslandRocket, FliesAnArcThatClimbsThenFallsOntoItsTarget) {
    Harness h;
    Harbour b = BuildHarbour(h, 0.0f, {5.0f, 0.0f, 42.2f});
    b.boat->DeclareWar(false);
    b.enemy->DeclareWar(true);
    h.Step();
    // Taken after the step that launches the rocket; before that it has not been put at the launch
    // point.
    const Vec3 start = b.rocket->transform().position();
    float highest = start.y;
    int frames = 0;
    // AllowMove drops when the rocket arrives, which ends the flight. The cap stops a rocket that
    // misses from looping for ever.
    while (b.rocket->AllowMove && frames++ < 1000) {
        h.Step();
        highest = std::max(highest, b.rocket->transform().position().y);
    }
    EXPECT_GT(highest, start.y + 3.0f);
    // Half the rocket's speed, along a path longer than the straight line.
    EXPECT_GT(static_cast<float>(frames) * h.frameTime(), 40.0f / 10.0f);
    EXPECT_LT(engine::Distance(b.rocket->transform().position(), b.boat->transform().position()), 0.5f);
}

TEST(IslandRocket, TheBoatAtWarShootsDownAnIncomingRocketInRange) {
    Harness h;
    Harbour b = BuildHarbour(h, 0.0f);
    b.boat->Boat();
    b.boat->DeclareWar(true);
    b.enemy->DeclareWar(true);
    // Faces +z, where the enemy boat lies 40 units off and the rocket comes from.
    Look(*b.e.rig.head, 0.0f, 0.0f);
    int frames = 0;
    while (!b.interceptor->gameObject().IsActive() && frames++ < 500) h.Step();
    ASSERT_TRUE(b.interceptor->gameObject().IsActive());
    // The two bounds together show that the boat fires as the rocket comes within 20: the upper
    // one that it waits for the range, the lower one that it does not wait much longer.
    EXPECT_LT(engine::Distance(b.boat->transform().position(), b.rocket->transform().position()), 20.0f);
    EXPECT_GT(engine::Distance(b.boat->transform().position(), b.rocket->transform().position()), 18.0f);
    EXPECT_EQ(b.interceptor->Target, &b.rocket->transform());
    while (b.rocket->AllowMove && frames++ < 1000) h.Step();
    EXPECT_FALSE(b.boat->EnemyRockets[0]->enabled());  // the enemy rocket burst in the air
    // Unlike a hit, a burst in the air leaves the player aboard and the war going on.
    EXPECT_TRUE(b.boat->OnBoat);
    EXPECT_TRUE(b.enemy->War);
    // Both put away; the enemy boat launches its next one.
    h.StepSeconds(1.1f);
    EXPECT_FALSE(b.interceptor->gameObject().IsActive());
    // Active again within the same wait: the rocket was put away after its burst and launched
    // anew, so it is ready to move.
    EXPECT_TRUE(b.rocket->gameObject().IsActive());
    EXPECT_TRUE(b.rocket->AllowMove);
}

TEST(IslandRocket, ForceStopPutsEveryRocketAwayUntilBoarding) {
    Harness h;
    Harbour b = BuildHarbour(h, 0.0f);
    b.enemy->DeclareWar(true);
    // Lets the rocket get well clear of its launch point, so that being put back there can be told
    // from not having left.
    h.StepSeconds(0.5f);
    // The boat is not at war here and would not fire, so the interceptor is sent up by hand.
    b.interceptor->Target = &b.boat->transform();
    b.interceptor->gameObject().SetActive(true);
    const Vec3 launch = b.enemy->RocketPoint->position();
    ASSERT_GT(engine::Distance(b.rocket->transform().position(), launch), 1.0f);
    // Called on one rocket, yet it stops the interceptor too, because the flag behind ForceStop is
    // shared by the rockets.
    b.rocket->NonStop(true);
    h.Step();
    EXPECT_FALSE(b.interceptor->gameObject().IsActive());
    // The enemy boat relaunches every frame, and its rocket goes again at once.
    for (int i = 0; i < 20; ++i) {
        h.Step();
        // Whatever is launched is put away again at once, so the rocket does not get further than
        // about a frame's flight from the launch point.
        EXPECT_LT(engine::Distance(b.rocket->transform().position(), launch), 0.3f);
    }
    // Boarding clears the shared flag, after which the next launch flies freely.
    b.boat->Boat();
    EXPECT_FALSE(*TarvoRocket::ForceStop);
    h.StepSeconds(0.5f);
    EXPECT_TRUE(b.rocket->gameObject().IsActive());
    EXPECT_GT(engine::Distance(b.rocket->transform().position(), launch), 1.0f);
}

// The player walks straight through the zone, once with the boat and once on foot, and the
// callbacks are counted.
TEST(IslandWarZone, EntersOnlyOnTheBoatLeavesEitherWay) {
    for (bool aboard : {true, false}) {
        SCOPED_TRACE(aboard ? "aboard" : "ashore");
        Harness h;
        Harbour b = BuildHarbour(h, 0.0f);
        int entered = 0, left = 0;
        auto& zoneObject = h.rt().CreateObject("WarZone");
        zoneObject.transform().SetPosition({0.0f, 0.0f, 12.0f});
        auto& box = zoneObject.Add<engine::BoxCollider>();
        // With its centre at z = 12 and a depth of 6, the zone runs from z = 9 to z = 15 across
        // the player's path from the origin.
        box.SetSize({10.0f, 10.0f, 6.0f});
        box.SetTrigger(true);
        auto& zone = zoneObject.Add<TarvoEnemyTrigger>();
        zone.Player = &b.e.rig.root->transform();
        zone.Boat = &b.boat->transform();
        zone.OnEnter = {[&entered] { ++entered; }};
        zone.OnExit = {[&left] { ++left; }};
        if (aboard) b.boat->Boat();
        b.e.pc->AllowMove = true;
        // By now the player should be inside the zone, and a second later out on the far side.
        // Speed is not set here, so both waits rest on the controller's default speed.
        h.StepSeconds(1.2f);
        EXPECT_EQ(entered, aboard ? 1 : 0);
        h.StepSeconds(1.0f);
        // The exit is reported once on foot as well, although no entry was reported before it.
        EXPECT_EQ(left, 1);
    }
}

}  // namespace
}  // namespace island_test
