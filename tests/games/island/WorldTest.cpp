// The island's world pieces: the run/stop control, diamonds, butterflies, bee swarms, the ride
// creature, teleporters, switches, doors.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimationClip.h"
#include "engine/render/SpriteRenderer.h"
#include "games/island/TarvoBee.h"
#include "games/island/IslandPieces.h"
#include "games/island/TarvoCorki.h"
#include "games/island/TarvoDiamond.h"
#include "games/island/TarvoTrap.h"
#include "games/island/TarvoUiElement.h"
#include "tests/games/island/IslandFixture.h"

namespace island_test {
namespace {

using testing_support::Harness;

// --- The run/stop control ----------------------------------------------------------------

struct Control {
    Armed a;
    // Both pointers refer to objects created in the harness's runtime, so a Control must not be
    // used after its Harness is gone.
    TarvoUiElement* ui = nullptr;
    GameObject* gaze = nullptr;  // a small body standing in for the gaze pointer
};

// Puts an armed rig and a run/stop control in one scene, with the control at x = 30, away from the
// rig's start. The zone is a unit cube centred at y = 1, so it spans y 0.5 to 1.5. The gaze body
// begins at y = 10, well above it, and a test begins a dwell by calling GazeOn.
Control BuildControl(Harness& h) {
    Control c;
    c.a = BuildArmed(h, false);
    engine::Runtime& rt = h.rt();
    // Set before the first step below, because the control takes this value as the speed to give
    // back later. The tests expect to find 6 in PlayerSpeed right after the build.
    c.a.ps->Speed = 6.0f;
    auto& o = rt.CreateObject("RunStop");
    o.transform().SetPosition({30.0f, 1.0f, 0.0f});
    auto& zone = o.Add<engine::BoxCollider>();
    zone.SetSize({1.0f, 1.0f, 1.0f});
    zone.SetTrigger(true);
    c.ui = &o.Add<TarvoUiElement>();
    c.ui->PS = c.a.ps;
    c.ui->ProgressSpeed = 2.0f;  // a half-second dwell
    // Makes a picture as a child of the control, with its visibility set before the renderer is
    // added. The two calls below start with Stop shown and Run hidden, which matches a rig that is
    // walking.
    auto sprite = [&](const char* name, bool shown) {
        auto& s = rt.CreateObject(name, &o.transform());
        s.SetActive(shown);
        return &s.Add<engine::SpriteRenderer>();
    };
    c.ui->Stop = sprite("Stop", true);
    c.ui->Run = sprite("Run", false);
    c.gaze = &rt.CreateObject("Gaze");
    c.gaze->transform().SetPosition({30.0f, 10.0f, 0.0f});
    // A kinematic body without gravity stays exactly where GazeOn puts it, so it touches the zone
    // only when a test says so. The 0.05 radius keeps its extent negligible beside the unit cube.
    auto& body = c.gaze->Add<engine::Body>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    c.gaze->Add<engine::SphereCollider>().SetRadius(0.05f);
    // One frame lets the control start up and read the rig's speed before a test looks at it or
    // changes it.
    h.Step();
    return c;
}

// Moves the gaze body straight to the zone's centre or 10 units up, then steps a frame so the
// entry or exit has been handled when the caller checks. That frame may already count towards the
// dwell, so the tests keep their timings clear of the exact half second.
void GazeOn(Harness& h, Control& c, bool on) {
    c.gaze->transform().SetPosition({30.0f, on ? 1.0f : 10.0f, 0.0f});
    h.Step();
}

TEST(IslandRunStop, ADwellFlipsWalkingAtOnceAndThePictureWhenTheGazeLeaves) {
    Harness h;
    Control c = BuildControl(h);
    EXPECT_EQ(c.ui->PlayerSpeed, 6.0f);
    GazeOn(h, c, true);
    // At a progress speed of 2, 0.25 s is about half of the dwell, so the red channel should be
    // near 0.5. The check for 0.4 leaves some slack, and the walking speed must not have changed
    // yet.
    h.StepSeconds(0.25f);
    EXPECT_GT(c.ui->Stop->color.r, 0.4f);  // reddening
    EXPECT_EQ(c.a.ps->Speed, 6.0f);
    // This brings the dwell to 0.55 s, or 1.1 at speed 2, which is just past the full mark of 1.
    // The speed and State flip now, while the pictures wait for the gaze to leave.
    h.StepSeconds(0.3f);
    EXPECT_EQ(c.a.ps->Speed, 0.0f);
    EXPECT_FALSE(c.ui->State);
    EXPECT_TRUE(c.ui->Stop->gameObject().IsActive());  // the old picture stays, red
    EXPECT_FALSE(c.ui->Run->gameObject().IsActive());
    EXPECT_GE(c.ui->Stop->color.r, 1.0f);
    h.StepSeconds(1.0f);  // no second flip while the gaze stays
    EXPECT_FALSE(c.ui->State);
    GazeOn(h, c, false);
    EXPECT_TRUE(c.ui->Run->gameObject().IsActive());
    EXPECT_FALSE(c.ui->Stop->gameObject().IsActive());
    // The picture that comes up must start without red, or the next dwell would seem partly done.
    EXPECT_EQ(c.ui->Run->color.r, 0.0f);
}

TEST(IslandRunStop, LeavingEarlyChangesNothingAndTheNextDwellStartsFromNought) {
    Harness h;
    Control c = BuildControl(h);
    GazeOn(h, c, true);
    // 0.4 s gives a progress of 0.8, short of the flip. Leaving now must drop it, so the second
    // dwell below also survives 0.4 s and flips only once its own time passes 0.5 s.
    h.StepSeconds(0.4f);
    GazeOn(h, c, false);
    EXPECT_TRUE(c.ui->State);
    EXPECT_EQ(c.a.ps->Speed, 6.0f);
    EXPECT_TRUE(c.ui->Stop->gameObject().IsActive());
    GazeOn(h, c, true);
    h.StepSeconds(0.4f);
    EXPECT_EQ(c.a.ps->Speed, 6.0f);  // 0.4 s of a fresh dwell, not 0.8
    h.StepSeconds(0.15f);
    EXPECT_EQ(c.a.ps->Speed, 0.0f);
}

// ResetGame sets the rig's speed to 0 but leaves the control thinking the rig walks. The first
// dwell therefore flips to standing, which changes nothing to be seen in the speed, and the second
// flips back and restores the remembered 6.
TEST(IslandRunStop, AfterAResetTheFirstDwellStandsAndTheSecondWalks) {
    Harness h;
    Control c = BuildControl(h);
    c.a.ps->ResetGame();
    ASSERT_EQ(c.a.ps->Speed, 0.0f);
    GazeOn(h, c, true);
    h.StepSeconds(0.6f);
    EXPECT_EQ(c.a.ps->Speed, 0.0f);
    GazeOn(h, c, false);
    GazeOn(h, c, true);
    h.StepSeconds(0.6f);
    EXPECT_EQ(c.a.ps->Speed, 6.0f);
}

// --- Diamonds -------------------------------------------------------------------------------

TEST(IslandDiamond, CrackedByARocketLootedByThePlayerThenAShellElsewhere) {
    Harness h;
    Explorer e = BuildExplorer(h, {});
    engine::Runtime& rt = h.rt();
    // The rig is held at the start until the diamond has been cracked and checked. Otherwise it
    // would walk into the stone's zone, which begins at z = 3 - 0.8 = 2.2, in the middle of the
    // setup.
    e.pc->AllowMove = false;
    auto& o = rt.CreateObject("Diamond");
    o.transform().SetPosition({0.0f, 0.0f, 3.0f});
    auto& d = o.Add<TarvoDiamond>();
    d.GC = e.gc;
    d.Diamond = &rt.CreateObject("Stone", &o.transform());
    d.Diamond->SetTag("Diamond");
    auto& zone = d.Diamond->Add<engine::SphereCollider>();
    zone.SetRadius(0.8f);
    zone.SetTrigger(true);
    d.Diamond->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The stone starts hidden, with the shell and glow showing. CrashDiamond swaps the three, and
    // looting swaps them back at a new place.
    d.Diamond->SetActive(false);
    d.Keeper = &rt.CreateObject("Shell", &o.transform());
    d.Glow = &rt.CreateObject("Glow", &o.transform());
    // Both places share z = 40 and differ only in x. The check on z can then prove the move
    // whichever place was picked, and x alone tells the two apart later.
    for (float x : {-20.0f, 20.0f}) {
        auto& p = rt.CreateObject("Spawn");
        p.transform().SetPosition({x, 0.0f, 40.0f});
        d.SpawnPoints.push_back(&p.transform());
    }
    h.Step();
    // Read as a baseline after the first step, so the later checks count only what looting adds to
    // the stored figure.
    const int gems = h.prefs().GetInt("G_2_GMS");
    d.CrashDiamond();
    EXPECT_TRUE(d.Diamond->IsActive());
    EXPECT_FALSE(d.Keeper->IsActive());
    EXPECT_FALSE(d.Glow->IsActive());
    e.pc->AllowMove = true;
    h.StepSeconds(0.5f);
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), gems + 1);
    EXPECT_FALSE(d.Diamond->IsActive());
    EXPECT_TRUE(d.Keeper->IsActive());
    EXPECT_TRUE(d.Glow->IsActive());
    EXPECT_NEAR(o.transform().position().z, 40.0f, 0.01f);

    // Looted again and again, a place can come twice in a row.
    bool repeated = false;
    // Comparing floats with == is sound here, since x is copied from one of two fixed places and
    // not computed along the way. If both are equally likely, 20 picks with no repeat would have a
    // chance of 1 in 2^20.
    float last = o.transform().position().x;
    for (int i = 0; i < 20; ++i) {
        d.LootDiamond();
        repeated |= o.transform().position().x == last;
        last = o.transform().position().x;
    }
    EXPECT_TRUE(repeated);
    // One gem from the player's own walk into the stone and 20 from the loop, so LootDiamond pays
    // on each call even though the stone was not cracked again in between.
    EXPECT_EQ(h.prefs().GetInt("G_2_GMS"), gems + 21);
}

// --- Butterflies ----------------------------------------------------------------------------

TEST(IslandButterfly, FliesBetweenPointsOfItsBoxWhicheverWayRoundTheCornersAreGiven) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        Harness h;
        tarvo_butterfly* b = nullptr;
        h.LoadFixture([&](engine::Runtime& rt) {
            auto corner = [&](Vec3 p) {
                auto& o = rt.CreateObject("Corner");
                o.transform().SetPosition(p);
                return &o.transform();
            };
            auto& o = rt.CreateObject("Butterfly");
            o.transform().SetPosition({0.0f, 2.0f, 0.0f});
            b = &o.Add<tarvo_butterfly>();
            // The first two corners bound x and the last two bound z. The reversed pass swaps the
            // ends of both pairs, so the butterfly has to sort them itself for the same limits of
            // -3 to 4 and 6 to 10 to hold.
            const float x0 = reversed ? 4.0f : -3.0f, x1 = reversed ? -3.0f : 4.0f;
            const float z0 = reversed ? 10.0f : 6.0f, z1 = reversed ? 6.0f : 10.0f;
            b->Boundary = {corner({x0, 0, 0}), corner({x1, 0, 0}), corner({0, 0, z0}), corner({0, 0, z1})};
            b->Height = 1.5f;
        });
        // Collects distinct x values of the target. Range checks alone would pass for a butterfly
        // that chose one point and kept it, so the size of this set is what shows that new points
        // are picked.
        std::set<float> targets;
        for (int i = 0; i < 300; ++i) {
            h.Step();
            const Vec3 t = b->Target;
            targets.insert(t.x);
            EXPECT_GE(t.x, -3.0f);
            EXPECT_LE(t.x, 4.0f);
            // The height runs from the butterfly's starting y of 2 up to 2 + Height = 3.5. The
            // corners lie at y = 0 and play no part in it.
            EXPECT_GE(t.y, 2.0f);
            EXPECT_LE(t.y, 3.5f);
            EXPECT_GE(t.z, 6.0f);
            EXPECT_LE(t.z, 10.0f);
            EXPECT_GE(b->Speed, 15.0f);
            EXPECT_LE(b->Speed, 20.0f);
        }
        EXPECT_GT(targets.size(), 10u);  // it keeps picking new points
        const float s = b->transform().localScale().x;
        EXPECT_GE(s, 0.5f);
        EXPECT_LE(s, 1.0f);
    }
}

// --- Bees -----------------------------------------------------------------------------------

struct Swarm {
    Armed a;
    // Parent of the bees. Its active flag shows or hides the whole swarm, so the tests read it to
    // learn whether the swarm is out.
    GameObject* keeper = nullptr;
    std::vector<TarvoBee*> bees;
};

// Builds an armed rig, a trigger zone ahead of it and three bees under a hidden keeper. The zone
// covers z 5 to 7, so a rig walking at 5 units a second from the origin reaches its near face
// after about one second.
Swarm BuildSwarm(Harness& h) {
    Swarm s;
    s.a = BuildArmed(h);
    engine::Runtime& rt = h.rt();
    s.a.ps->Speed = 5.0f;
    s.a.ps->aimAtTriggers = true;  // bees are triggers: nothing walks into them
    auto& zoneObject = rt.CreateObject("SwarmZone");
    zoneObject.transform().SetPosition({0.0f, 1.0f, 6.0f});
    auto& zone = zoneObject.Add<engine::BoxCollider>();
    zone.SetSize({6.0f, 4.0f, 2.0f});
    zone.SetTrigger(true);
    auto& spawner = zoneObject.Add<BeeSpawner>();
    s.keeper = &rt.CreateObject("Swarm");
    s.keeper->SetActive(false);
    spawner.BeeKeper = &s.keeper->transform();
    for (int i = 0; i < 3; ++i) {
        auto& bee = rt.CreateObject("Bee", &s.keeper->transform());
        bee.SetLayer(kAimLayer);
        // The bees line up at x = -3, 0 and 3, 30 units ahead and 2 up. The middle one is straight
        // in front of the rig, which the gun test relies on.
        bee.transform().SetPosition({-3.0f + 3.0f * static_cast<float>(i), 2.0f, 30.0f});
        auto& body = bee.Add<engine::Body>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& trigger = bee.Add<engine::SphereCollider>();
        trigger.SetRadius(0.4f);
        trigger.SetTrigger(true);
        auto& b = bee.Add<TarvoBee>();
        b.Player = &s.a.rig.root->transform();
        b.Speed = 4.0f;
        // The wait before a bee flies once the swarm is out. The swarm test looks on both sides of
        // it, after about 0.3 s and again after 0.8 s.
        b.AllowTime = 0.5f;
        // The spawner and the Swarm struct list the same bees in the same order. The spawner needs
        // the transforms to put them back, and the tests need the components.
        spawner.Bees.push_back(&bee.transform());
        s.bees.push_back(&b);
    }
    h.Step();
    return s;
}

TEST(IslandBees, TheSwarmComesOutAsTheRigEntersAndABeeThatGetsThroughResetsTheRig) {
    Harness h;
    Swarm s = BuildSwarm(h);
    s.a.ps->AllowMove = true;
    s.a.ps->mask = 0;  // the gun holds fire
    Look(*s.a.rig.head, 0.0f, 0.0f);
    // At 5 units a second the rig is at about z = 2.5 here, short of the zone. The next 0.6 s
    // takes it to about 5.5, which is inside.
    h.StepSeconds(0.5f);
    EXPECT_FALSE(s.keeper->IsActive());
    h.StepSeconds(0.6f);  // into the zone
    EXPECT_TRUE(s.keeper->IsActive());
    // Taken while the bees are still waiting, so it is the starting place. It serves twice: to
    // show that they hold still now, and that they are put back when the swarm comes out again.
    const Vec3 parked = s.bees[0]->transform().position();
    h.StepSeconds(0.3f);
    EXPECT_FALSE(s.bees[0]->AllowMove);  // each waits before it flies
    EXPECT_EQ(s.bees[0]->transform().position(), parked);
    // The rig stops so that the bees must come to it. It also stays clear of where they started,
    // which keeps the cause of the reset plain.
    s.a.ps->Speed = 0.0f;
    h.StepSeconds(0.5f);
    EXPECT_TRUE(s.bees[0]->AllowMove);
    // The frame limit keeps a bee that never arrives from hanging the run; the check after the
    // loop then fails instead.
    int frames = 0;
    while (s.keeper->IsActive() && frames++ < 1000) h.Step();
    EXPECT_FALSE(s.keeper->IsActive());  // one got through: the whole swarm is gone
    EXPECT_LT(engine::Distance(s.a.rig.root->transform().position(), Vec3{0.0f, kEyes, 0.0f}), 0.01f);
    EXPECT_EQ(s.a.ps->Speed, 0.0f);

    // In again: the whole swarm comes out from where it started.
    s.a.ps->Speed = 5.0f;
    frames = 0;
    while (!s.keeper->IsActive() && frames++ < 200) h.Step();
    EXPECT_TRUE(s.keeper->IsActive());
    for (TarvoBee* b : s.bees) EXPECT_TRUE(b->gameObject().IsActive());
    // A bee may have flown for one frame at its speed of 4 by the time the loop sees the swarm, so
    // that much is allowed, plus a little for rounding.
    EXPECT_LT(engine::Distance(s.bees[0]->transform().position(), parked), 4.0f * h.frameTime() + 1e-4f);
}

TEST(IslandBees, TheGunDownsTheBeeItLooksAt) {
    Harness h;
    Swarm s = BuildSwarm(h);
    // Brings the swarm out directly, without the zone, so the rig can stay at its start and aim.
    s.keeper->SetActive(true);
    TarvoBee& target = *s.bees[1];
    Look(*s.a.rig.head, 0.0f, 0.0f);
    s.a.rig.head->transform().LookAt(target.transform().position());
    h.StepSeconds(0.3f);
    target.AllowMove = false;  // holds still to be shot
    h.StepSeconds(1.5f);
    EXPECT_FALSE(target.gameObject().IsActive());
    // A bee that is shot goes down alone. The keeper and the other bees stay out, unlike when a
    // bee reaches the rig and the whole swarm goes.
    EXPECT_TRUE(s.keeper->IsActive());
    EXPECT_TRUE(s.bees[0]->gameObject().IsActive());
}

// --- Ride, teleporter, switch, door -----------------------------------------------------------

TEST(IslandRide, SeatsTheRiderCarriesThemAndSetsThemDownAtTheClipsEnd) {
    Harness h;
    Explorer e = BuildExplorer(h, {});
    engine::Runtime& rt = h.rt();
    // With walking and falling both off, any movement of the rig must come from the seat it is
    // attached to.
    e.pc->AllowMove = false;
    e.pc->Gravity = false;
    auto& creature = rt.CreateObject("Corki");
    creature.transform().SetPosition({4.0f, 0.0f, 4.0f});
    // The clip moves Body, not the creature itself, and the seat hangs from Body. A rider parented
    // to the seat is therefore carried by the animation.
    auto& body = rt.CreateObject("Body", &creature.transform());
    auto& seat = rt.CreateObject("Seat", &body.transform());
    seat.transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    auto& landing = rt.CreateObject("Landing");
    landing.transform().SetPosition({-10.0f, kEyes, 20.0f});
    auto& corki = creature.Add<TarvoCorki>();
    auto& end = body.Add<corki_animation>();
    end.corki = &corki;
    auto ride = std::make_shared<engine::AnimationClip>(2.0f, false);
    ride->Track("Body").PositionKey(0.0f, {}).PositionKey(2.0f, {0.0f, 0.0f, 10.0f});
    // The ride ends through this event and not through a timer in the test. It sits at the clip's
    // last moment, 2 s in, and calls the corki_animation on Body, which needs its corki pointer
    // set to pass the call on.
    ride->AddEvent(engine::ClipEvent::Call(2.0f, &end, &corki_animation::EndofRide));
    auto& anim = creature.Add<engine::AnimationController>();
    anim.AddState("Stand", nullptr);
    anim.AddState("Ride", ride);
    // The trigger name has to agree with the one RideCorki sets, or the creature would never leave
    // Stand.
    anim.AddTransition("Stand", "Ride").WhenTrigger("start");
    corki.Player = &e.rig.root->transform();
    corki.PlayerController = e.rig.controller;
    corki.PlayerPoint = &seat.transform();
    corki.CorkiAnimator = &anim;
    corki.PlayerLandingPoint = &landing.transform();
    h.Step();

    corki.RideCorki();
    EXPECT_EQ(e.rig.root->transform().parent(), &seat.transform());
    EXPECT_LT(engine::Distance(e.rig.root->transform().position(), Vec3{4.0f, 2.0f, 4.0f}), 0.01f);
    h.StepSeconds(1.0f);
    // Halfway through the clip Body has moved 5 of its 10 units, which puts the rider near z = 4 +
    // 5 = 9. The limit of 7 leaves room for the frames it takes to start.
    EXPECT_GT(e.rig.root->transform().position().z, 7.0f);  // carried along
    // 2.2 s in all, just past the 2 s event, so the rider must be off the seat, at the landing
    // point and with the controller switched on again.
    h.StepSeconds(1.2f);
    EXPECT_EQ(e.rig.root->transform().parent(), nullptr);
    EXPECT_LT(engine::Distance(e.rig.root->transform().position(), Vec3{-10.0f, kEyes, 20.0f}), 0.01f);
    EXPECT_TRUE(e.rig.controller->enabled());
}

// The islands' own turtle: a rider who stands still (falling as every rig does) stays on the
// saddle for the whole ride instead of dropping through the shell to the ground.
TEST(IslandRide, TheTurtleCarriesARiderWhoStandsStill) {
    Harness h;
    Explorer e = BuildExplorer(h, {});
    e.pc->AllowMove = false;
    TarvoCorki& corki = pieces::BuildCorki(h.rt(), {4.0f, 0.0f, 4.0f}, 0.0f, {{4.0f, 0.0f, 14.0f}, {14.0f, 0.0f, 14.0f}},
                                   *e.pc, *e.rig.controller);
    h.Step();
    corki.RideCorki();
    const engine::Transform& seat = *corki.PlayerPoint;
    for (int second = 0; second < 5; ++second) {
        h.StepSeconds(1.0f);
        // An ASSERT, because once the rider has left the seat the distance checks below would mean
        // nothing.
        ASSERT_EQ(e.rig.root->transform().parent(), &seat) << "after " << second + 1 << " s";
        const Vec3 rider = e.rig.root->transform().position();
        EXPECT_NEAR(rider.y, seat.position().y, 0.3f) << "after " << second + 1 << " s";
        // Height is zeroed on both sides so that this measures sideways drift only; the line above
        // has its own, tighter limit for height.
        EXPECT_LT(engine::Distance(Vec3{rider.x, 0.0f, rider.z}, Vec3{seat.position().x, 0.0f, seat.position().z}), 0.5f);
    }
}

TEST(IslandPads, TeleporterSwitchAndDoor) {
    Harness h;
    Explorer e = BuildExplorer(h, {});
    engine::Runtime& rt = h.rt();
    auto& pad = rt.CreateObject("Teleporter");
    pad.transform().SetPosition({0.0f, 0.5f, 3.0f});
    auto& padZone = pad.Add<engine::BoxCollider>();
    padZone.SetSize({2.0f, 1.0f, 1.0f});
    padZone.SetTrigger(true);
    auto& there = rt.CreateObject("There");
    // The landing place is at z = -40 and the switch zone spans z -37 to -33, so the rig arrives 3
    // units short of the switch and walks onto it by itself.
    there.transform().SetPosition({40.0f, kEyes, -40.0f});
    pad.Add<TarvoTeleporter>().Location = &there.transform();

    auto& sw = rt.CreateObject("Switch");
    sw.transform().SetPosition({40.0f, 0.5f, -35.0f});
    auto& swZone = sw.Add<engine::BoxCollider>();
    swZone.SetSize({2.0f, 1.0f, 4.0f});
    swZone.SetTrigger(true);
    auto& plate = rt.CreateObject("Plate", &sw.transform());
    plate.transform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    int pressed = 0;
    sw.Add<SwitchController>().OnPressed = {[&pressed] { ++pressed; }};

    h.StepSeconds(0.35f);  // onto the pad
    EXPECT_NEAR(e.rig.root->transform().position().x, 40.0f, 0.3f);
    EXPECT_EQ(e.rig.root->transform().eulerAngles().y, 0.0f);
    h.StepSeconds(0.4f);  // onto the switch
    EXPECT_EQ(pressed, 1);
    // The plate sinks from 0.4 to 0.1 while the rig stands on it and comes back up afterwards. The
    // count stays at 1 throughout, so neither standing there nor stepping off counts as another
    // press.
    EXPECT_NEAR(plate.transform().localPosition().y, 0.1f, 1e-5f);
    h.StepSeconds(0.6f);  // off it
    EXPECT_EQ(pressed, 1);
    EXPECT_NEAR(plate.transform().localPosition().y, 0.4f, 1e-5f);

    // The door wants two keys; keys are not spent.
    auto& door = rt.CreateObject("Door");
    auto& anim = door.Add<engine::AnimationController>();
    anim.AddState("Shut", nullptr);
    anim.AddState("Locked", nullptr);
    anim.AddState("Open", nullptr);
    anim.AddTransition("Shut", "Locked").WhenTrigger("key");
    // The way to Open leads only from Shut, so Locked must fall back to Shut by itself or a door
    // tried too early could never be opened.
    anim.AddTransition("Locked", "Shut").WhenFinished();
    anim.AddTransition("Shut", "Open").WhenTrigger("open");
    auto& dc = door.Add<DoorController>();
    dc.KeyRequired = 2;
    dc.animator = &anim;
    h.Step();
    *TarvoPlayerController::Keys = 1;
    // One key is fewer than the two required, so this plays Locked. The two steps after the check
    // give the door time to return to Shut before it is tried again.
    dc.DoorExecution();
    h.Step();
    EXPECT_EQ(anim.currentState(), "Locked");
    h.Step(2);
    *TarvoPlayerController::Keys = 2;
    dc.DoorExecution();
    h.Step();
    EXPECT_EQ(anim.currentState(), "Open");
    EXPECT_EQ(*TarvoPlayerController::Keys, 2);

    door.Add<TurnOff>().Off();
    EXPECT_FALSE(door.IsActive());
}

}  // namespace
}  // namespace island_test
