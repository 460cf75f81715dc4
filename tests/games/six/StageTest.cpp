// Game Six's stage: the nine cells re-arranged round the craft, a cell's refill and its draws,
// and the workers' animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "tests/games/six/GameSixFixture.h"

namespace {

using namespace game_six_test;
using engine::Vec3;

using Grid = std::array<GSixGameController::Column, 3>;  // left, middle, right

// Copies the three columns of cell pointers, so a grid taken before a re-arrangement keeps the old
// order for comparison while the cells themselves move.
Grid GridOf(const GSixGameController& gc) { return {gc.LeftBlocks, gc.MiddleBlocks, gc.RightBlocks}; }

// Every cell stands on the slot its column and row give it.
void ExpectOnSlots(const Grid& grid) {
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) {
            const Vec3 at = grid[column][row]->transform().position();
            EXPECT_LT(engine::Distance(at, Slot(column - 1, row)), 1e-4f)
                << "column " << column << " row " << row << " at " << at;
        }
}

// Marks every pillar, then after `act` tells which cells were refilled, in the order of their draws.
struct Refills {
    testing_support::Harness& h;
    const Field& field;

    std::vector<GameSixCellController*> During(const std::function<void()>& act) {
        // The draws count up from 0, so no refill leaves a pillar's x negative and -1 marks a cell
        // as untouched.
        for (GameSixCellController* c : field.cells)
            for (engine::Transform* p : c->Pillers) p->SetLocalPosition({-1.0f, -1.0f, -1.0f});
        // A fresh source for each call starts the count at 0 again, so the values a refill draws
        // are known in advance.
        h.rt().random().SetSource(std::make_unique<CountingRandom>());
        act();
        std::vector<std::pair<float, GameSixCellController*>> drawn;
        for (GameSixCellController* c : field.cells) {
            // A larger x on the first pillar means a later refill, as the draws only rise. Just
            // the last refill of a cell is seen, since each overwrites the one before.
            const float first = c->Pillers[0]->localPosition().x;
            if (first >= 0.0f) drawn.emplace_back(first, c);
        }
        std::sort(drawn.begin(), drawn.end());
        std::vector<GameSixCellController*> order;
        for (auto& d : drawn) order.push_back(d.second);
        return order;
    }
};

// During reads Pillers[0] of each cell, so a field used with it must be built with pillars.
Field PillaredField(testing_support::Harness& h) {
    FieldOptions o;
    o.pillars = true;
    o.rings = true;
    return BuildField(h, o);
}

TEST(GameSixStage, EachReArrangementMovesEveryCellToItsNewSlotAndRefillsTheWrappedOnesInOrder) {
    // new[column][row] = old[columnFrom[column]][rowFrom[row]]; refills named by their old slots.
    struct Case {
        // The argument to ReArrangeStage. With 0 the rows move and the columns stay: rowFrom {1,
        // 2, 0} puts old row 1 in row 0 and old row 0 in row 2. With -1 the old right column
        // becomes the left one, and with 1 the old left becomes the right. The three cells that
        // jump across the stage are the ones refilled.
        int i;
        std::array<int, 3> columnFrom;
        std::array<int, 3> rowFrom;
        std::vector<std::pair<int, int>> refilled;  // (old column, old row), in draw order
    };
    const Case cases[] = {
        {0, {0, 1, 2}, {1, 2, 0}, {{1, 0}, {0, 0}, {2, 0}}},   // forward: middle, left, right
        {-1, {2, 0, 1}, {0, 1, 2}, {{2, 0}, {2, 1}, {2, 2}}},  // into the left column
        {1, {1, 2, 0}, {0, 1, 2}, {{0, 0}, {0, 1}, {0, 2}}},   // into the right column
    };
    for (const Case& k : cases) {
        testing_support::Harness h;
        Field a = PillaredField(h);
        h.Step();
        const Grid before = GridOf(*a.gc);
        Refills refills{h, a};
        const auto order = refills.During([&] { a.gc->ReArrangeStage(k.i); });
        const Grid after = GridOf(*a.gc);
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                EXPECT_EQ(after[column][row], before[k.columnFrom[column]][k.rowFrom[row]])
                    << "i " << k.i << " column " << column << " row " << row;
        ExpectOnSlots(after);
        ASSERT_EQ(order.size(), 3u) << "i " << k.i;
        for (std::size_t n = 0; n < 3; ++n)
            EXPECT_EQ(order[n], before[k.refilled[n].first][k.refilled[n].second]) << "i " << k.i << " refill " << n;
    }
}

TEST(GameSixStage, ThreeForwardWrapsComeBackRoundAndRefillEveryCellOnce) {
    testing_support::Harness h;
    Field a = PillaredField(h);
    h.Step();
    const Grid start = GridOf(*a.gc);
    Refills refills{h, a};
    // Each forward wrap moves the rows down by one and sends row 0 to the far end, so the third
    // wrap brings the first order back, and with three refills a wrap each row has gone round
    // once.
    const auto order = refills.During([&] {
        for (int n = 0; n < 3; ++n) a.gc->ReArrangeStage(0);
    });
    EXPECT_EQ(GridOf(*a.gc), start);
    ExpectOnSlots(GridOf(*a.gc));
    // Nine refills, one a cell: each cell's first draw is the last one it got.
    EXPECT_EQ(order.size(), 9u);
    std::vector<GameSixCellController*> unique = order;
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end());
    // A refill here takes ten draws, five for each of two pillars with the ring left hidden, so
    // the first pillars hold multiples of ten: 0 after the first refill, 80 after the ninth.
    for (GameSixCellController* c : order) EXPECT_EQ(static_cast<int>(c->Pillers[0]->localPosition().x) % 10, 0);
}

TEST(GameSixStage, LeftThenRightRestoresEverySlotWithSixRefillsAndOtherValuesChangeNothing) {
    testing_support::Harness h;
    Field a = PillaredField(h);
    h.Step();
    const Grid start = GridOf(*a.gc);
    Refills refills{h, a};
    // Both moves share one counting source, so the second set of refills goes on where the first
    // stopped: three refills of ten draws come before it, hence the 30, 40 and 50 expected below.
    const auto both = refills.During([&] {
        a.gc->ReArrangeStage(-1);
        a.gc->ReArrangeStage(1);
    });
    EXPECT_EQ(GridOf(*a.gc), start);
    ExpectOnSlots(GridOf(*a.gc));
    // The right column wraps to the left and is refilled, then comes back and is refilled again
    // as the left column goes round: six refills, the last three with draws 30 to 59.
    ASSERT_EQ(both.size(), 3u);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(both[static_cast<std::size_t>(row)], start[2][row]) << row;
        EXPECT_FLOAT_EQ(both[static_cast<std::size_t>(row)]->Pillers[0]->localPosition().x, 30.0f + 10.0f * static_cast<float>(row));
    }

    for (int odd : {2, -2, 5}) {
        // During marks the pillars afresh, so the refills above cannot be taken for new ones.
        const auto none = refills.During([&] { a.gc->ReArrangeStage(odd); });
        EXPECT_TRUE(none.empty()) << odd;
        EXPECT_EQ(GridOf(*a.gc), start) << odd;
        ExpectOnSlots(GridOf(*a.gc));
    }
}

TEST(GameSixStage, ARefillDrawsTheRingThenEachPillarInOrder) {
    // r = 80 hides the ring, 81 shows it; a cell with no pillars still does.
    struct Case {
        int32_t r;
        bool pillars;
    };
    for (Case k : {Case{80, true}, Case{81, true}, Case{80, false}, Case{81, false}}) {
        testing_support::Harness h;
        FieldOptions o;
        o.pillars = k.pillars;
        o.rings = true;
        Field a = BuildField(h, o);
        h.Step();
        GameSixCellController& cell = *a.cells[4];
        // Puts the ring in the opposite state first, so that either outcome has to come from
        // ResetCell and not from how the field was built.
        cell.Ring->gameObject().SetActive(k.r <= 80);
        h.rt().random().SetSource(std::make_unique<CountingRandom>(k.r));
        cell.ResetCell();
        const bool shown = k.r > 80;
        EXPECT_EQ(cell.Ring->gameObject().IsActive(), shown) << k.r;
        float next = 0.0f;
        if (shown) {
            EXPECT_EQ(cell.Ring->localPosition(), (Vec3{0.0f, 1.0f, 4.7f})) << "x and y drawn, z kept";
            // A shown ring has used draws 0 and 1, so the first pillar starts at 2, with position
            // (2, 3, 4) and scale (5, 6, 30); after a hidden ring it starts at 0. The next pillar
            // is five draws on.
            next = 2.0f;
        }
        for (engine::Transform* p : cell.Pillers) {
            EXPECT_EQ(p->localPosition(), (Vec3{next, next + 1.0f, next + 2.0f}));
            EXPECT_EQ(p->localScale(), (Vec3{next + 3.0f, next + 4.0f, 30.0f})) << "the length is kept";
            next += 5.0f;
        }
    }
}

TEST(GameSixStage, AWorkerPlaysAfterFiveSecondsThenAfterEachNewDelay) {
    testing_support::Harness h(0.1f);
    six_worker* w = nullptr;
    engine::ClipPlayer* anim = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& o = rt.CreateObject("Worker");
        anim = &o.Add<engine::ClipPlayer>(std::make_shared<engine::AnimationClip>(0.5f, false), false);
        w = &o.Add<six_worker>();
        w->anim = anim;
    });
    // Replaced once the worker exists, so the 7 is what it draws as its next delay when the first
    // five seconds are up.
    h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{7.0f}));
    h.Step(50);  // 5.0 s, give or take the sums of 0.1: not yet past the delay
    EXPECT_FALSE(anim->isPlaying());
    h.Step(2);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(w->delay, 7.0f);
    EXPECT_LT(w->counter, 0.15f);
    // That is 6.6 s more, short of the new delay of 7 but long past the 0.5 s clip. The six steps
    // after it pass 7 s by less than the clip's length, so it is caught playing.
    h.Step(66);
    EXPECT_FALSE(anim->isPlaying());
    h.Step(6);
    EXPECT_TRUE(anim->isPlaying());
}

TEST(GameSixStage, TheWorkerLayoutStacksTheFigureAndNamesItsParts) {
    testing_support::Harness h;
    h.LoadFixture([](engine::Runtime& rt) {
        auto& figure = rt.CreateObject("Figure");
        for (int i = 0; i < 4; ++i) {
            auto& part = rt.CreateObject("Part", &figure.transform());
            part.transform().SetPosition({3.0f, 1.5f - static_cast<float>(i), 0.25f * static_cast<float>(i)});
        }
        six_worker::LayOut(figure);
    });
    const char* names[] = {"1", "11", "111", "1111"};
    for (int n = 0; n < 4; ++n) {
        engine::GameObject* part = h.rt().Find(std::string("Figure/") + names[n]);
        ASSERT_NE(part, nullptr) << names[n];
        // The first part stays where it was; the others go to x = 0 and 0.4 lower each, keeping z.
        // The last one goes from (3, -1.5, 0.75) to (0, 0.3, 0.75).
        const Vec3 expected = n == 0 ? Vec3{3.0f, 1.5f, 0.0f} : Vec3{0.0f, 1.5f - 0.4f * static_cast<float>(n), 0.25f * static_cast<float>(n)};
        EXPECT_LT(engine::Distance(part->transform().position(), expected), 1e-5f) << names[n];
    }
}

}  // namespace
