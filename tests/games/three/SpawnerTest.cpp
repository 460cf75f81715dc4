// The box stream: kinds and lanes by the draws, pairs that always leave a lane open, the spawn
// distance with its excess dropped, the ring of boxes; the cutter behind the player; the gem's
// return.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/Body.h"
#include "engine/platform/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/games/three/GameThreeFixture.h"

namespace {

using namespace game_three_test;

// Tests the box stream on a small spawner of its own, and the cutter and the gem in the full
// scene. SpawnOnce notes the front of the ring, steps one frame and has LastSpawn work out from
// the ring's new order which boxes were placed; scripted draws fix the outcome, while seeds cover
// many random ones. That depends on the default gap of 0, with which every frame spawns. The
// materials kept here are in the order red, blue, black, and the tests compare them by index.
struct Lanes {
    PulvaneSpawner* spawner = nullptr;
    std::vector<std::shared_ptr<engine::Material>> mats;
};

// A spawner alone with a pool of `pool` boxes and the two lanes at x = -1 and 1.
Lanes BuildLanes(testing_support::Harness& h, int blackChance, float gap = 0.0f, int pool = 8) {
    Lanes l;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& o = rt.CreateObject("Spawner");
        l.spawner = &o.Add<PulvaneSpawner>();
        for (int i = 0; i < 3; ++i) l.mats.push_back(engine::Material::Make(engine::Color::White()));
        l.spawner->PulvaneMats = l.mats;
        for (int i = 0; i < pool; ++i) {
            auto& box = rt.CreateObject("Box");
            box.Add<engine::MeshRenderer>(engine::Mesh::Cube(), nullptr);
            box.Add<PulvaneMover>();
            // The pool starts switched off, so an active box is one that the spawner has placed.
            box.SetActive(false);
            l.spawner->Pulvanees.push_back(&box.transform());
        }
        for (float x : {-1.0f, 1.0f}) {
            auto& p = rt.CreateObject("Lane");
            p.transform().SetPosition({x, 1.0f, 20.0f});
            l.spawner->SpawnPoints.push_back(&p.transform());
        }
        l.spawner->SpawnGap = gap;
        l.spawner->BlackChance = blackChance;
    });
    return l;
}

// The lane comes from the sign of x, and the material is an index into Lanes::mats, where 3 means
// that none of the three matched.
struct Placed {
    std::string tag;
    int lane;
    std::size_t material;
};

// What the last frame's spawn placed, lane 0 first for a pair.
std::vector<Placed> LastSpawn(const Lanes& l, engine::Transform* frontBefore) {
    const auto& ring = l.spawner->Boxes;
    const int n = ring.size();
    std::vector<engine::Transform*> boxes;
    // Placed boxes go from the front of the ring to its back. With A B C D, a single gives B C D A
    // and the old front A is last; a pair gives C D A B and A is last but one. If A is in neither
    // place nothing was spawned and the result is empty. The pool needs at least 3 boxes, because
    // with 2 an unchanged ring would look like a pair.
    if (ring[n - 1] == frontBefore) boxes = {ring[n - 1]};
    if (ring[n - 2] == frontBefore) boxes = {ring[n - 2], ring[n - 1]};
    std::vector<Placed> out;
    for (engine::Transform* b : boxes) {
        const auto& m = b->gameObject().Get<engine::MeshRenderer>()->material();
        std::size_t k = 0;
        while (k < l.mats.size() && l.mats[k] != m) ++k;
        out.push_back({std::string(b->gameObject().tag()), b->position().x < 0 ? 0 : 1, k});
        EXPECT_TRUE(b->gameObject().IsActive());
        // Exact, because the tests that read placements never call StartMoving, so the boxes stay
        // where they were put.
        EXPECT_EQ(b->position().z, 20.0f);
    }
    return out;
}

std::vector<Placed> SpawnOnce(testing_support::Harness& h, const Lanes& l) {
    // Before the first frame the ring is still empty, and the first box of the pool is the one
    // that will be at its front.
    engine::Transform* front = l.spawner->Pulvanees.front();
    if (l.spawner->Boxes.size() > 0) front = l.spawner->Boxes[0];
    h.Step();
    return LastSpawn(l, front);
}

TEST(GameThreeSpawner, KindsAndLanesFollowTheDrawsInTheirOrder) {
    // The first draw gives a single below 40 and a pair from 40 on. A single then draws its lane,
    // below 50 the left one, and turns black if the next draw is below the chance: with 30, a 29
    // is black and a 30 stays red. A pair first draws whether it has a black box and then its
    // side, so {99, 99, 49} at chance 100 puts the black one left. The other boxes take the colour
    // of their lane, red left and blue right.
    struct Case {
        int chance;
        std::vector<float> draws;  // spawn kind, then lane and colour, or black and side
        std::vector<Placed> placed;
    };
    const std::vector<Case> cases = {
        {0, {10, 10, 0}, {{"red", 0, 0}}},
        {0, {39, 50, 0}, {{"blue", 1, 1}}},
        {0, {40, 0}, {{"red", 0, 0}, {"blue", 1, 1}}},
        {100, {10, 49, 99}, {{"enemy", 0, 2}}},
        {100, {10, 99, 99}, {{"enemy", 1, 2}}},
        {100, {99, 99, 49}, {{"enemy", 0, 2}, {"blue", 1, 1}}},
        {100, {99, 99, 50}, {{"red", 0, 0}, {"enemy", 1, 2}}},
        {30, {20, 0, 29}, {{"enemy", 0, 2}}},
        {30, {20, 0, 30}, {{"red", 0, 0}}},
        {30, {60, 30, 0}, {{"red", 0, 0}, {"blue", 1, 1}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        testing_support::Harness h(0.1f);
        Lanes l = BuildLanes(h, c.chance);
        // Set after the fixture is built and before the first frame, so the script's first value
        // goes to the spawn kind.
        h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(c.draws));
        const std::vector<Placed> placed = SpawnOnce(h, l);
        // Fatal on a mismatch, because the loop below indexes the expected list by the number of
        // boxes placed.
        ASSERT_EQ(placed.size(), c.placed.size()) << "case " << i;
        for (std::size_t k = 0; k < placed.size(); ++k) {
            EXPECT_EQ(placed[k].tag, c.placed[k].tag) << "case " << i << " box " << k;
            EXPECT_EQ(placed[k].lane, c.placed[k].lane) << "case " << i << " box " << k;
            EXPECT_EQ(placed[k].material, c.placed[k].material) << "case " << i << " box " << k;
        }
    }
}

TEST(GameThreeSpawner, OverManySeedsAPairAlwaysLeavesALaneOpen) {
    for (int chance : {0, 50, 100}) {
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            testing_support::Harness h(0.1f, seed);
            Lanes l = BuildLanes(h, chance);
            // Fifty spawns from a pool of eight send each box round the ring several times, so old
            // tags and materials have to be replaced as well.
            for (int spawn = 0; spawn < 50; ++spawn) {
                const std::vector<Placed> placed = SpawnOnce(h, l);
                ASSERT_FALSE(placed.empty());
                int black = 0;
                for (const Placed& p : placed) black += p.tag == "enemy" ? 1 : 0;
                const bool pair = placed.size() == 2;
                if (pair) {
                    EXPECT_EQ(placed[0].lane, 0);
                    EXPECT_EQ(placed[1].lane, 1);
                    EXPECT_LE(black, 1) << "chance " << chance << " seed " << seed;
                }
                // None ever at 0; at 100 every single is black and every pair has one.
                if (chance == 0 || chance == 100) {
                    // The division gives the exact count for both ends, 0 black boxes at chance 0
                    // and 1 at chance 100, for singles and pairs alike.
                    EXPECT_EQ(black, chance / 100) << "seed " << seed;
                }
            }
        }
    }
}

TEST(GameThreeSpawner, ASpawnComesOnlyOnceTheGapIsExceededAndTheExcessIsDropped) {
    testing_support::Harness h(0.1f);
    Lanes l = BuildLanes(h, 0, 20.0f);
    PulvaneSpawner& s = *l.spawner;
    // At 10 units a second and 0.1 s a frame the tracker grows by 1 a frame. It stands at 20 after
    // 20 frames, which is not enough, and frame 21 spawns and sets it to 0. Had the extra unit
    // been kept, the next spawn would come after 20 frames instead of 21.
    s.PulvaneSpeed = 10.0f;
    auto shown = [&] {
        int n = 0;
        for (engine::Transform* b : s.Pulvanees) n += b->gameObject().IsActive() ? 1 : 0;
        return n;
    };
    h.Step(20);
    EXPECT_EQ(s.Gaptracker, 20.0f);
    EXPECT_EQ(shown(), 0) << "20 is not more than the gap";
    h.Step();
    EXPECT_EQ(s.Gaptracker, 0.0f);
    const int first = shown();
    EXPECT_GT(first, 0);
    h.Step(20);
    EXPECT_EQ(shown(), first);
    h.Step();
    EXPECT_GT(shown(), first) << "the next spawn 21 frames later";
}

TEST(GameThreeSpawner, TheRingReusesTheOldestBoxAndResetHidesAndStopsThemAll) {
    testing_support::Harness h(0.1f);
    Lanes l = BuildLanes(h, 0, 0.0f, 3);
    PulvaneSpawner& s = *l.spawner;
    // Without this the boxes would stay at the spawn point and the distance checks below would
    // have nothing to measure.
    s.StartMoving();
    // Single red boxes, one a frame.
    h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{0}));
    // Three singles use up the pool of three, so the front of the ring is now the box placed first
    // and the fourth spawn has to take it again.
    h.Step(3);
    engine::Transform* oldest = s.Boxes[0];
    const float travelled = oldest->position().z;
    EXPECT_LT(travelled, 20.0f) << "the boxes move towards the player";
    h.Step();
    EXPECT_EQ(s.Boxes[2], oldest);
    // Compared with the earlier position and not with 20, since the box may already have moved in
    // the frame that placed it.
    EXPECT_GT(oldest->position().z, travelled) << "pulled back to the spawn point";
    s.Reset();
    for (engine::Transform* b : s.Pulvanees) EXPECT_FALSE(b->gameObject().IsActive());
    EXPECT_FALSE(*PulvaneSpawner::AllowMove);
}

TEST(GameThreeCutter, AMissedRedOrBlueBoxCostsFiveDownToZeroABlackOneNothing) {
    struct Case {
        const char* tag;
        int score;
        int after;
    };
    // The red case is a plain loss, 8 - 5 = 3; the blue one would reach -2 and is held at 0; the
    // black one leaves 8 as it is.
    for (Case c : {Case{"red", 8, 3}, Case{"blue", 3, 0}, Case{"enemy", 8, 8}}) {
        testing_support::Harness h;
        Stage s = Open(h);
        PastTheCountdown(h);
        s.gc->StartGameButton(false);
        h.Step();
        s.pc->Score = c.score;
        const int minus = s.cutter->Minus->particleCount();
        engine::GameObject& box = Put(h, 4, c.tag, AtTheCutter(s));
        h.Step();
        EXPECT_EQ(s.pc->Score, c.after) << c.tag;
        // The score was assigned directly, so the label is only known to match it where the cutter
        // has changed it.
        if (c.after != c.score) {
            EXPECT_EQ(s.Text(h, "ScoreBoard/Score/Text"), std::to_string(c.after)) << c.tag;
        }
        EXPECT_EQ(s.cutter->Minus->particleCount(), minus + (c.after == c.score ? 0 : 1)) << c.tag;
        EXPECT_TRUE(box.IsActive()) << c.tag << ": a missed box flies on";
        EXPECT_FALSE(s.Find(h, "Player/GameOverMenu").IsActive());
    }
}

TEST(GameThreeCutter, TheGemIsPutAwayThereAndComesBackToItsStart) {
    testing_support::Harness h;
    Stage s = Open(h);
    auto* gems = h.rt().Find("GemSpawner")->Get<GThreeGemSpawner>();
    // The spawner gets one frame to note the gem's start and draw its gap before either is read.
    h.Step();
    const engine::Vec3 start = gems->GemPosition;
    EXPECT_GE(gems->SpawnGap, 30.0f);
    EXPECT_LE(gems->SpawnGap, 100.0f);
    s.gem->transform().SetPosition(AtTheCutter(s));
    s.gem->SetActive(true);
    h.Step();
    EXPECT_FALSE(s.gem->IsActive());
    EXPECT_EQ(s.pc->Score, 0);
    // It comes back even with no game running.
    gems->Timer = gems->SpawnGap;
    h.Step();
    EXPECT_TRUE(s.gem->IsActive());
    EXPECT_EQ(s.gem->transform().position(), start);
    EXPECT_EQ(gems->Timer, 0.0f);
}

}  // namespace
