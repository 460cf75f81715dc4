// Agents on the navigation mesh baked from the scene: around obstacles, onto the destination,
// stopping short, pausing, and standing still while switched off.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSubsystem.h"
#include "engine/physics/Collider.h"
#include "tests/support/Harness.h"

namespace {

using namespace engine;
using testing_support::Harness;

// A 20 x 20 walkable floor with a tall 4 x 4 block in the middle; the agent starts west of it.
class Walk : public ::testing::Test {
protected:
    // The floor is 1 thick and centred at -0.5, so its top is y = 0; the block stands on it and
    // covers -2 to 2 in x and z. Only the floor is marked walkable.
    void SetUp() override {
        h.LoadFixture([&](Runtime& rt) {
            auto& floor = rt.CreateObject("Floor");
            floor.transform().SetPosition({0, -0.5f, 0});
            auto& ground = floor.Add<BoxCollider>();
            ground.SetSize({20, 1, 20});
            ground.SetWalkable(true);
            auto& block = rt.CreateObject("Block");
            block.transform().SetPosition({0, 2, 0});
            block.Add<BoxCollider>().SetSize({4, 4, 4});
            auto& walker = rt.CreateObject("Walker");
            walker.transform().SetPosition({-6, 0, 0});
            agent = &walker.Add<NavAgent>();
        });
        h.Step();
    }

    // Steps until the agent stops walking; false if it never does.
    bool WalkUntilArrived(float maxSeconds, bool checkBlock = true) {
        // The limit counts simulated time, frames times frame time, so the speed of the machine
        // running the test does not matter.
        for (int i = 0; i * h.frameTime() < maxSeconds; ++i) {
            h.Step();
            const Vec3 p = agent->transform().position();
            if (checkBlock) {
                // The margin is the block's half width of 2 plus 0.2, and both axes must be inside
                // it to count. EXPECT is used because GoogleTest's ASSERT macros return without a
                // value and cannot compile in a function returning bool.
                EXPECT_FALSE(std::fabs(p.x) < 2.2f && std::fabs(p.z) < 2.2f) << "walked into the block at " << p;
            }
            if (agent->arrived()) return true;
        }
        return false;
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with its own
    // harness and scene.
    Harness h;
    NavAgent* agent = nullptr;
};

TEST_F(Walk, GoesAroundTheBlockAndStandsExactlyOnTheDestination) {
    auto* nav = h.rt().FindSubsystem<NavSubsystem>();
    ASSERT_NE(nav, nullptr) << "a walkable collider brings navigation with it";
    ASSERT_TRUE(nav->ready()) << "baked when the scene was activated";

    const Vec3 goal{6, 0, 0.5f};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_GE(agent->corners().size(), 2u) << "not straight through the block";
    const float planned = agent->remainingDistance();
    // The straight line is about 12.01 long, and the shortest way past the block's corners at z =
    // 2 or -2 about 12.7, so 12.5 tells the two apart.
    EXPECT_GT(planned, 12.5f) << "the way round is longer than the straight line";

    h.StepSeconds(1.0f);
    EXPECT_NEAR(agent->remainingDistance(), planned - agent->speed() * 1.0f, 0.2f) << "walks at its speed";
    const Vec3 heading = agent->transform().forward();
    // Forward is a unit vector, so this allows up to 60 degrees off world right, enough for the
    // slanted first leg around the block.
    EXPECT_GT(heading.x, 0.5f) << "faces the way it goes";

    ASSERT_TRUE(WalkUntilArrived(10.0f));
    const Vec3 p = agent->transform().position();
    // The agent must match its own destination() exactly but the requested goal only to 0.15, so
    // the two points may differ slightly.
    EXPECT_EQ(p.x, agent->destination().x);
    EXPECT_EQ(p.z, agent->destination().z);
    EXPECT_NEAR(Distance(p, goal), 0.0f, 0.15f);
    EXPECT_NEAR(p.y, 0.0f, 0.01f) << "on the floor, not on the mesh a cell above it";
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    h.Step(10);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(agent->transform().position(), p) << "and stays there";
}

TEST_F(Walk, StopsWithinTheStoppingDistanceAndPausesWhenStopped) {
    agent->SetStoppingDistance(2.0f);
    ASSERT_TRUE(agent->SetDestination({-6, 0, 8}));
    // Stopped after the destination is set: the walk later resumes without another SetDestination,
    // so pausing has to keep the path.
    agent->SetStopped(true);
    h.StepSeconds(1.0f);
    EXPECT_NEAR(Distance(agent->transform().position(), Vec3{-6, 0, 0}), 0.0f, 0.1f) << "paused";
    agent->SetStopped(false);
    ASSERT_TRUE(WalkUntilArrived(10.0f));
    EXPECT_LE(agent->remainingDistance(), 2.0f);
    // The lower bound catches an agent that ignores the stopping distance and walks on to 0. It
    // also shows that arrived() can be true with distance still left.
    EXPECT_GT(agent->remainingDistance(), 1.8f);
}

TEST_F(Walk, ADisabledAgentStandsWithNoDestination) {
    ASSERT_TRUE(agent->SetDestination({6, 0, 6}));
    h.Step(5);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->hasPath());
    const Vec3 here = agent->transform().position();
    // A request made while disabled is refused, not kept for later: there is still no path after
    // the agent is enabled again.
    EXPECT_FALSE(agent->SetDestination({6, 0, -6}));
    h.StepSeconds(1.0f);
    EXPECT_EQ(agent->transform().position(), here);
    EXPECT_EQ(agent->remainingDistance(), 0.0f);

    agent->SetEnabled(true);
    h.Step();
    EXPECT_FALSE(agent->hasPath()) << "switching back on does not bring the old destination back";
    EXPECT_TRUE(agent->SetDestination({6, 0, -6}));
    // Code moves the agent mid-walk: it plans again from there.
    h.Step(5);
    // The destination set before this jump stays in force, so the walk must end near z = -6
    // without a new call to SetDestination.
    agent->transform().SetPosition({6, 0, 6});
    ASSERT_TRUE(WalkUntilArrived(10.0f, false));
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_NEAR(agent->transform().position().z, -6.0f, 0.15f);
}

TEST_F(Walk, ArrivedOnAPointOnTheFloorItHasExactlyNothingLeftAndSentThereAgainItStays) {
    // Destinations on the floor itself, a cell below the mesh, and the last corner reached exactly
    // on the final step of a frame: every arrival leaves exactly 0.
    for (const Vec3 goal : {Vec3{-6, 0, 7}, Vec3{5.5f, 0, -7.25f}, Vec3{-2.5f, 0, 5}}) {
        // Each goal after the first is approached from the one before. The straight line of the
        // second leg crosses the block, so that arrival follows a bent path.
        ASSERT_TRUE(agent->SetDestination(goal));
        ASSERT_TRUE(WalkUntilArrived(20.0f, false));
        EXPECT_EQ(agent->remainingDistance(), 0.0f) << goal;
        const Vec3 here = agent->transform().position();
        // Asking for the point it already stands on must succeed and count as arrived after one
        // frame, without a small correcting move.
        for (int again = 0; again < 3; ++again) {
            ASSERT_TRUE(agent->SetDestination(goal));
            h.Step();
            EXPECT_EQ(agent->remainingDistance(), 0.0f) << goal << " again " << again;
            EXPECT_TRUE(agent->arrived());
            EXPECT_EQ(agent->transform().position(), here) << "stays on the point";
        }
    }
}

TEST(Nav, OffTheMeshOrWithoutAFloorThereIsNoWay) {
    Harness h;
    NavAgent* agent = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        auto& floor = rt.CreateObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.Add<BoxCollider>().SetSize({10, 1, 10});  // not walkable
        agent = &rt.CreateObject("Walker").Add<NavAgent>();
    });
    h.Step();
    EXPECT_FALSE(agent->SetDestination({3, 0, 3}));
    EXPECT_FALSE(agent->hasPath());

    // The same floor again, this time walkable, so the refusal above can be put down to that flag.
    // The agent pointer is taken again because this load creates another Walker.
    h.LoadFixture([&](Runtime& rt) {
        auto& floor = rt.CreateObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        auto& ground = floor.Add<BoxCollider>();
        ground.SetSize({10, 1, 10});
        ground.SetWalkable(true);
        agent = &rt.CreateObject("Walker").Add<NavAgent>();
    });
    h.Step();
    // The floor ends at 5 in x and z, which leaves this point 45 units past the edge on both axes,
    // while {3, 0, 3} lies on it.
    EXPECT_FALSE(agent->SetDestination({50, 0, 50})) << "too far from the mesh";
    EXPECT_TRUE(agent->SetDestination({3, 0, 3}));
}

}  // namespace
