// The level generator: the drawn step lists and their shape, obstacle counts, how the first tiles
// are laid and dressed, the end tile, and the fixed pool of tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/games/two/GameTwoFixture.h"

namespace {

using namespace game_two_test;
using namespace games::two;

// Edge pieces 0 to 3 and the pad of a tile, as shown/hidden flags.
struct Dressing {
    // A flag that is true means the piece is shown. In the worked example a straight tile shows e0
    // and e1, while the tile before a turn to 1 shows e1 and e3.
    bool e0, e1, e2, e3, pad;
};

// The tiles on the path, whatever their order.
std::set<engine::GameObject*> Laid(GTwoGameController& gc) {
    // A set, so two collections of tiles compare equal whatever order the queue has been turned
    // to.
    std::set<engine::GameObject*> tiles;
    for (int i = 0; i < gc.Bricks.size(); ++i) tiles.insert(gc.Bricks[i]);
    return tiles;
}

// The braces are child index paths: {0, n} is edge n under child 0 and {1} is the pad. The tests
// also read {2, 0} for the start-and-finish piece, {3, 0} for the gem, {3, 1} for the end point
// and {4} to {7} for the obstacles.
Dressing DressingOf(engine::GameObject& t) {
    return {Shown(t, {0, 0}), Shown(t, {0, 1}), Shown(t, {0, 2}), Shown(t, {0, 3}), Shown(t, {1})};
}

// Entry 3 puts the next tile 2 further along z, 1 puts it 2 towards negative x, and 6 puts it 4
// along z. So tiles 3 to 5 go from x 0 to -4 at z 6, tile 6 lies at z 8 and tile 7 at z 12.
TEST(GameTwoGenerator, WorkedExampleLaysAndDressesTilesZeroToSeven) {
    testing_support::Harness h;
    Runner r = BuildRunner(h, false);
    GTwoGameController& gc = *r.gc;
    // The design, obstacles and gem are set by hand in place of a draw, and must be in place
    // before LayFirstTiles uses them. The empty Knife means no obstacle on any tile; 11 puts the
    // gem on the last tile laid.
    gc.LevelDesign = Design({0, 3, 3, 3, 1, 1, 3, 6, 3}, 40);
    gc.Knife.clear();
    gc.GemPointer = 11;
    gc.LayFirstTiles();

    struct Row {
        engine::Vec3 at;
        Dressing d;
    };
    // Dressing depends on the entry after a tile too. Tile 3 is reached by a forward step just as
    // tile 2 is, but entry 4 turns, so its edges differ. Tile 6 shows the pad because entry 7 is a
    // jump.
    const Row rows[] = {
        {{0, 0, 0}, {true, true, true, false, false}},     {{0, 0, 2}, {true, true, false, false, false}},
        {{0, 0, 4}, {true, true, false, false, false}},    {{0, 0, 6}, {false, true, false, true, false}},
        {{-2, 0, 6}, {false, false, false, false, false}}, {{-4, 0, 6}, {true, false, true, false, false}},
        {{-4, 0, 8}, {true, false, false, true, true}},    {{-4, 0, 12}, {true, true, true, false, false}},
    };
    ASSERT_EQ(gc.Bricks.size(), 12u);
    for (int i = 0; i < 8; ++i) {
        engine::GameObject& t = *gc.Bricks[static_cast<std::size_t>(i)];
        const Row& w = rows[i];
        const Dressing d = DressingOf(t);
        EXPECT_EQ(t.transform().position(), w.at) << "tile " << i;
        EXPECT_EQ(d.e0, w.d.e0) << "tile " << i << " E0";
        EXPECT_EQ(d.e1, w.d.e1) << "tile " << i << " E1";
        EXPECT_EQ(d.e2, w.d.e2) << "tile " << i << " E2";
        EXPECT_EQ(d.e3, w.d.e3) << "tile " << i << " E3";
        EXPECT_EQ(d.pad, w.d.pad) << "tile " << i << " pad";
        EXPECT_EQ(Shown(t, {2, 0}), i == 0) << "start-and-finish piece of tile " << i;
        EXPECT_FALSE(Shown(t, {3, 1})) << "end point of tile " << i;
        for (int o = 4; o <= 7; ++o) EXPECT_FALSE(Shown(t, {o})) << "tile " << i << " obstacle " << o;
    }
    // Twelve tiles have indices 0 to 11, and the pointer stays on the last one laid, not one past
    // it.
    EXPECT_EQ(gc.DesignPointer, 11);
    EXPECT_TRUE(Shown(*gc.Bricks[11], {3, 0})) << "the gem tile shows its gem";
    EXPECT_FALSE(Shown(*gc.Bricks[10], {3, 0}));
}

// The rules every drawn design keeps, and the shape they give.
void CheckDesign(const GTwoGameController& gc, int level) {
    // Level 0 has 40 entries and each level adds 5. The size check is fatal and comes first
    // because the later checks index up to L - 1.
    const auto& e = gc.LevelDesign;
    const int L = 40 + 5 * level;
    ASSERT_EQ(static_cast<int>(e.size()), L);
    ASSERT_EQ(e[0], 0);
    ASSERT_EQ(e[1], 3);
    ASSERT_EQ(e[2], 3);
    ASSERT_EQ(e[3], 3);
    ASSERT_EQ(e[L - 1], 6);
    for (int n = 4; n <= L - 2; ++n) {
        const int c = e[n], p = e[n - 1], q = e[n - 2];
        ASSERT_TRUE(c == 1 || c == 2 || c == 3 || c == 6) << "entry " << n << " = " << c;
        if (c == 1 || c == 2) {
            // 3, 3, 1, 1 passes: the first 1 follows two forward steps and the second repeats it.
            // 1, 3, 1 fails, because the path needs two steps that are not turns before it turns
            // again.
            ASSERT_TRUE((p == 3 && (q == 3 || q == 6)) || p == c)
                << "a turn follows a forward step after a forward or jump step, or the same turn; entry " << n;
        }
        ASSERT_FALSE((c == 1 && p == 2) || (c == 2 && p == 1)) << "left and right meet at entry " << n;
        if (p == 6) {
            ASSERT_TRUE(c == 3 || c == 6) << "after a jump, entry " << n;
        }
        if (p == 3 && (q == 1 || q == 2)) {
            ASSERT_TRUE(c == 3 || c == 6) << "after turn, forward; entry " << n;
        }
        if (level < 3) {
            ASSERT_NE(c, 6) << "a jump below the jump level, entry " << n;
        }
    }
    // The count is L / d in whole numbers, with d between lower and 19, or exactly 20 at level 0.
    // At level 5, L is 65 and lower is 15, so 65 / 19 = 3 and 65 / 15 = 4 are the bounds. From
    // level 18 on, lower stays at 2.
    const int lower = std::clamp(20 - level, 2, 20);
    const int count = static_cast<int>(gc.Knife.size());
    ASSERT_GE(count, L / (lower == 20 ? 20 : 19)) << "level " << level;
    ASSERT_LE(count, L / lower) << "level " << level;
    // The first tile and the end tile never carry an obstacle.
    for (int k : gc.Knife) ASSERT_TRUE(k >= 1 && k <= L - 2) << "obstacle index " << k;
}

TEST(GameTwoGenerator, DesignsKeepTheirRulesOverLevelsAndSeeds) {
    testing_support::Harness h;
    Runner r = BuildRunner(h, false);
    bool jumpsInside = false;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        h.rt().random().Seed(seed);
        for (int level = 0; level <= 40; ++level) {
            r.gc->DrawDesign(level);
            CheckDesign(*r.gc, level);
            // A fatal check in CheckDesign returns only from that function, so the loop has to
            // stop by itself.
            if (HasFailure()) return;
            const auto& e = r.gc->LevelDesign;
            // The last entry is always 6, so it is left out of the search, and reaching it means
            // no jump was found. One hit over all seeds and levels is enough.
            if (level >= 3 && std::find(e.begin() + 4, e.end() - 1, 6) != e.end() - 1) jumpsInside = true;
        }
    }
    EXPECT_TRUE(jumpsInside) << "from the jump level on, jumps appear inside the path";
}

TEST(GameTwoGenerator, ObstacleCountsFollowTheLevel) {
    testing_support::Harness h;
    Runner r = BuildRunner(h, false);
    struct Case {
        int level;
        std::set<int> counts;
    };
    // L / d: level 0 gives 40 / 20, level 1 45 / 19, level 5 65 / (15..19), level 18 130 / (2..19).
    const Case cases[] = {{0, {2}}, {1, {2}}, {5, {3, 4}}, {18, {6, 7, 8, 9, 10, 11, 13, 14, 16, 18, 21, 26, 32, 43, 65}}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 400; ++seed) {
            h.rt().random().Seed(seed);
            r.gc->DrawDesign(c.level);
            seen.insert(static_cast<int>(r.gc->Knife.size()));
        }
        // One-way check: a count outside the set fails, but a listed count that no seed gave does
        // not. Only 65, from 130 / 2, must turn up.
        for (int n : seen) EXPECT_TRUE(c.counts.count(n)) << "level " << c.level << " gave " << n << " obstacles";
        if (c.level == 18) {
            EXPECT_TRUE(seen.count(65)) << "d = 2 is drawn at level 18";
        }
    }
}

TEST(GameTwoGenerator, ObstacleVariantsOpenUpWithTheLevel) {
    testing_support::Harness h;
    Runner r = BuildRunner(h, false);
    GTwoGameController& gc = *r.gc;
    struct Case {
        int level;
        int highest;
    };
    // The levels sit on both sides of each change: 5 and 6 for obstacle 5, 20 and 21 for obstacle
    // 7.
    for (Case c : {Case{0, 4}, Case{5, 4}, Case{6, 5}, Case{11, 6}, Case{20, 6}, Case{21, 7}}) {
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            h.rt().random().Seed(seed);
            gc.Level = c.level;
            gc.GemPointer = 5;
            gc.DesignLevel(c.level);
            // Only the tiles now on the path are looked at, so one seed may show few obstacles;
            // the seeds are pooled before the highest is judged.
            for (engine::GameObject* t : Laid(gc))
                for (int o = 4; o <= 7; ++o)
                    if (Shown(*t, {o})) seen.insert(o);
        }
        ASSERT_FALSE(seen.empty()) << "level " << c.level;
        EXPECT_EQ(*seen.rbegin(), c.highest) << "level " << c.level;
        EXPECT_EQ(*seen.begin(), 4) << "level " << c.level;
    }
}

TEST(GameTwoGenerator, EndTileThenTilesAfterItAreHiddenAndRequeued) {
    testing_support::Harness h;
    Runner r = BuildRunner(h, false);
    GTwoGameController& gc = *r.gc;
    gc.LevelDesign = Design({0, 3, 3, 3}, 40);
    gc.Knife.clear();
    gc.GemPointer = 5;
    gc.LayFirstTiles();
    while (gc.DesignPointer < 38) gc.ContinueLevel();
    // Kept before the call, since laying a tile moves LastPosition. The closing entry 6 puts the
    // end tile 4 further along z.
    const engine::Vec3 last = gc.LastPosition;
    gc.ContinueLevel();  // index 39, the end tile
    engine::GameObject& end = *gc.Bricks.Back();
    EXPECT_EQ(end.transform().position(), last + engine::Vec3(0, 0, 4));
    EXPECT_TRUE(Shown(end, {3, 1})) << "end point";
    EXPECT_TRUE(Shown(end, {2, 0})) << "start-and-finish piece";
    EXPECT_FALSE(Shown(end, {1})) << "no pad";
    const Dressing d = DressingOf(end);
    EXPECT_TRUE(d.e0 && d.e1 && d.e2 && !d.e3);
    // From index 11 to 39 took 28 calls, and each let go of the oldest tile, so the oldest one
    // left is 28.
    EXPECT_EQ(gc.CloseCounter, 28);

    engine::GameObject* head = gc.Bricks.Front();
    gc.ContinueLevel();
    EXPECT_FALSE(head->IsActive()) << "past the end nothing is laid; the head is hidden";
    EXPECT_EQ(gc.Bricks.Back(), head);
    EXPECT_EQ(gc.Bricks.size(), 12u);
    EXPECT_EQ(gc.DesignPointer, 40);
    EXPECT_EQ(gc.CloseCounter, 29);
    EXPECT_TRUE(end.IsActive());
}

TEST(GameTwoGenerator, PoolHoldsMaxBrickCountAndNoTileIsMadeAfterTheFirstLevel) {
    testing_support::Harness h;
    Runner r = BuildRunner(h);
    GTwoGameController& gc = *r.gc;
    h.Step();
    ASSERT_EQ(CountNamed(h.rt(), "Brick"), 12);
    const std::set<engine::GameObject*> first = Laid(gc);
    const std::size_t objects = h.rt().objectCount();
    for (int round = 0; round < 3; ++round) {
        // Laying starts from index 11, so this runs 15 calls past the end tile, more than the 12
        // tiles there are. The new level therefore has hidden tiles to show again.
        for (int i = 0; i < gc.designLength() + 3; ++i) {
            gc.ContinueLevel();
            ASSERT_LE(gc.Bricks.size(), 12u);
        }
        if (round == 0) gc.StartNextLevel();
        else gc.RestartLevel();
        h.Step();
    }
    EXPECT_EQ(h.rt().objectCount(), objects);
    // The same addresses as at the start: an equal object count alone would also pass if tiles
    // were destroyed and made anew.
    EXPECT_EQ(Laid(gc), first);
    for (engine::GameObject* t : Laid(gc)) EXPECT_TRUE(t->IsActive()) << "a new level shows every tile again";
}

}  // namespace
