// The "TowerDefence" scene as the app builds it: two minutes of waves, fought out from the pools
// filled when it was built.
#include <gtest/gtest.h>

#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/towerdefence/Scenes.h"
#include "tests/games/towerdefence/FieldFixture.h"

namespace {

using namespace td_test;

// The object at `path` must exist and carry a WorldTextLabel, as neither is checked.
std::string Shown(engine::Runtime& rt, const char* path) {
    return rt.Find(path)->Get<engine::WorldTextLabel>()->text();
}

TEST(TowerDefenceScene, TwoMinutesOfWavesMakeNothingNewAndWearTheCastlesDown) {
    // The scene has to be registered before Load can find it by name.
    games::towerdefence::RegisterTowerDefenceScenes();
    testing_support::Harness h;
    ASSERT_TRUE(h.Load("TowerDefence"));
    EXPECT_TRUE(engine::IsLandscape(h.rt().screen().orientation()));
    h.Step();
    // Counted after the first step, so whatever that step sets up belongs to the baseline.
    const std::size_t objects = h.rt().objectCount();
    EXPECT_EQ(Shown(h.rt(), "Castle1/Health"), "120");
    EXPECT_EQ(Shown(h.rt(), "PlayerTank/Health"), "200");

    h.StepSeconds(1.5f);
    EXPECT_FALSE(h.rt().Find("Insect1")->IsActive()) << "not before the wave's start time";
    h.StepSeconds(1.0f);
    EXPECT_TRUE(h.rt().Find("Insect1")->IsActive());

    // Both flags latch, since pooled objects go in and out and may be in either state on the last
    // frame.
    bool towerShot = false, insectRemoved = false;
    engine::GameObject* firstBullet = h.rt().Find("TowerBullet1");
    engine::GameObject* firstInsect = h.rt().Find("Insect1");
    // At the harness's step of 0.02 s, 6000 frames make 120 s.
    for (int frame = 0; frame < 6000; ++frame) {
        h.Step();
        towerShot = towerShot || firstBullet->IsActive();
        // Frame 500 is 10 s into the loop; an inactive insect before that doesn't count as a
        // removal.
        insectRemoved = insectRemoved || (frame > 500 && !firstInsect->IsActive());
    }
    EXPECT_TRUE(towerShot);
    EXPECT_TRUE(insectRemoved);
    EXPECT_LT(std::stoi(Shown(h.rt(), "Castle1/Health")), 120) << "insects reached it and bit";
    EXPECT_EQ(h.rt().objectCount(), objects) << "nothing made or removed during play";
    EXPECT_EQ(h.rt().pendingTimedCalls(), 0u);
}

}  // namespace
