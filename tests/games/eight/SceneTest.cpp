// The scenes themselves: both modes open on the start menu after the countdown, and every spot
// a wave comes from has a way over the baked ground to its stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavSubsystem.h"
#include "tests/games/eight/GameEightFixture.h"

namespace {

using namespace game_eight_test;

TEST(GameEightScenes, BothModesOpenOnTheStartMenuWithTheirPools) {
    for (const char* scene : {"8", "8.1"}) {
        Town t(scene);
        EXPECT_FALSE(t.Find("Player/MainMenu").IsActive()) << scene << ": the countdown first";
        t.h.StepSeconds(5.5f);
        EXPECT_TRUE(t.Find("Player/MainMenu").IsActive()) << scene;
        EXPECT_TRUE(t.Find("Player/Head/Pointer").IsActive()) << scene;
        EXPECT_EQ(t.pc->Spares.size(), 20u) << scene;
        EXPECT_EQ(t.enemies.size(), 20u) << scene;
        for (std::size_t i = 0; i < t.enemies.size(); ++i)
            EXPECT_EQ(t.enemies[i]->gameObject().name(), "Enemy" + std::to_string(i + 1)) << scene;
        EXPECT_EQ(t.Find("Player/GameOverMenu/Resume").IsActive(), true) << scene;
    }
}

TEST(GameEightScenes, EverySpawnSpotHasAWayToItsStop) {
    Town t;
    auto* nav = t.h.rt().FindSubsystem<engine::NavSubsystem>();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->ready());
    std::vector<engine::Vec3> corners;
    for (engine::Transform* stop : t.pc->Points) {
        ASSERT_GT(stop->childCount(), 0);
        for (int i = 0; i < stop->childCount(); ++i) {
            const engine::Vec3 spot = stop->Child(i)->position();
            engine::Vec3 onMesh;
            ASSERT_TRUE(nav->SamplePosition(spot, 0.3f, onMesh)) << stop->gameObject().name() << " spot " << i + 1;
            corners.clear();
            ASSERT_TRUE(nav->FindPath(spot, stop->position(), corners));
            EXPECT_LT(engine::Distance(corners.back(), stop->position()), 0.3f)
                << stop->gameObject().name() << " spot " << i + 1 << " is shut in";
        }
    }
    // And the road: the rig gets from its start round all the stops.
    engine::Vec3 from = t.pc->StartPosition - engine::Vec3{0.0f, 1.6f, 0.0f};
    for (engine::Transform* stop : t.pc->Points) {
        corners.clear();
        ASSERT_TRUE(nav->FindPath(from, stop->position(), corners));
        EXPECT_LT(engine::Distance(corners.back(), stop->position()), 0.3f) << stop->gameObject().name();
        from = stop->position();
    }
}

}  // namespace
