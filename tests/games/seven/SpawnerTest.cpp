// The spawner's sendings down the two lanes, and the fixed sets of logs and diamonds it cycles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/games/seven/GameSevenFixture.h"

namespace {

using namespace game_seven_test;

struct Lanes {
    GSevenSpawner* spawner = nullptr;
    std::vector<engine::Transform*> logs, diamonds;
};

// A spawner alone with its two lanes, more logs and diamonds than a test sends, all hidden.
Lanes BuildLanes(testing_support::Harness& h, float gap) {
    Lanes l;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& o = rt.CreateObject("Spawner");
        l.spawner = &o.Add<GSevenSpawner>();
        l.spawner->SpawnGap = gap;
        for (float x : {-1.0f, 1.0f}) {
            auto& p = rt.CreateObject("Lane", &o.transform());
            p.transform().SetPosition({x, 0.0f, 40.0f});
            l.spawner->SpawnPoints.push_back(&p.transform());
        }
        for (int i = 0; i < 400; ++i) {
            auto& log = rt.CreateObject("Log");
            log.Add<GSevenMover>();
            log.SetActive(false);
            l.logs.push_back(&log.transform());
            auto& d = rt.CreateObject("Diamond");
            d.Add<GSevenMover>();
            d.SetActive(false);
            l.diamonds.push_back(&d.transform());
        }
        l.spawner->Obstacles = l.logs;
        l.spawner->Diamonds = l.diamonds;
    });
    return l;
}

int Sent(const std::vector<engine::Transform*>& set) {
    int n = 0;
    for (engine::Transform* t : set) n += t->gameObject().IsActive() ? 1 : 0;
    return n;
}

TEST(GameSevenSpawner, WithGapOneAtSpeedTenASendingComesAboutEveryTenthOfASecond) {
    testing_support::Harness h(0.01f);
    Lanes l = BuildLanes(h, 1.0f);
    h.StepSeconds(2.0f);
    EXPECT_NEAR(Sent(l.logs), 20, 2);
    EXPECT_FLOAT_EQ(*GSevenSpawner::Speed, 10.0f);
    // Sending goes on while nothing moves: the logs wait at the lanes' starts.
    for (engine::Transform* t : l.logs) {
        if (t->gameObject().IsActive()) {
            EXPECT_FLOAT_EQ(t->position().z, 40.0f);
        }
    }

    l.spawner->SetSpawn(false);
    const int before = Sent(l.logs);
    h.StepSeconds(1.0f);
    EXPECT_EQ(Sent(l.logs), before);
}

TEST(GameSevenSpawner, OneSendingInTenBringsADiamondInTheOtherLane) {
    testing_support::Harness h(0.05f);
    Lanes l = BuildLanes(h, 1.0f);
    l.spawner->StartMoving();
    int sendings = 0, withDiamond = 0, left = 0;
    std::size_t nextLog = 0, nextDiamond = 0;
    while (sendings < 300) {
        h.Step();  // one sending a frame: 0.5 of distance a frame, a gap of 1
        if (nextLog < l.logs.size() && l.logs[nextLog]->gameObject().IsActive()) {
            const engine::Transform* log = l.logs[nextLog++];
            ++sendings;
            left += log->position().x < 0.0f ? 1 : 0;
            if (nextDiamond < l.diamonds.size() && l.diamonds[nextDiamond]->gameObject().IsActive()) {
                const engine::Transform* d = l.diamonds[nextDiamond++];
                ++withDiamond;
                EXPECT_FLOAT_EQ(d->position().x, -log->position().x) << "sending " << sendings;
                EXPECT_FLOAT_EQ(d->position().z, log->position().z);
            }
        }
    }
    EXPECT_NEAR(withDiamond, 30, 15);
    EXPECT_NEAR(left, 150, 35);
    // The sent ones move towards the player at the shared speed.
    const float z = l.logs[0]->position().z;
    h.Step();
    EXPECT_NEAR(l.logs[0]->position().z, z - 0.5f, 1e-4f);

    l.spawner->Reset();
    EXPECT_EQ(Sent(l.logs) + Sent(l.diamonds), 0);
    EXPECT_FALSE(*GSevenSpawner::AllowMove);
}

TEST(GameSevenSpawner, TheQueuesCycleOldestFirst) {
    testing_support::Harness h(0.05f);
    Lanes l = BuildLanes(h, 1.0f);
    l.spawner->Obstacles.resize(3);
    h.Step();
    ASSERT_EQ(l.spawner->Knifes.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(l.spawner->Knifes[i], l.logs[static_cast<std::size_t>(i)]);
    h.Step(4);  // four sendings: the first log has gone out twice
    EXPECT_EQ(l.spawner->Knifes[0], l.logs[1]);
    EXPECT_EQ(l.spawner->Knifes[2], l.logs[0]);
}

TEST(GameSevenPools, TheSceneMakesEveryLogAndDiamondAndARunMakesNone) {
    testing_support::Harness h;
    h.prefs().SetInt("G_2_GMS", 420 + 1000);
    DodgeRun r = LoadRun(h);
    r.ToStartMenu();
    const std::size_t objects = h.rt().objectCount();
    r.gc->StartGameButton();
    // Weave between the lanes until the logs have all gone out more than once; crash, resume.
    int crashes = 0;
    for (int frame = 0; frame < 60 * 50; ++frame) {
        h.input().SetAcceleration({std::sin(static_cast<float>(frame) * 0.03f) * 2.0f, 0.0f, -1.0f});
        h.Step();
        if (r.Active("Player/GameOverMenu")) {
            ++crashes;
            r.gc->ResumeGameButton();
        }
        ASSERT_EQ(h.rt().objectCount(), objects) << "frame " << frame;
    }
    EXPECT_GT(crashes, 0);
    EXPECT_GT(r.pc->Score, 400);
}

}  // namespace
