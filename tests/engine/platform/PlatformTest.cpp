// Random draws, dates and the screen: the small facilities the games' rules lean on.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/platform/BlockPool.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"

namespace {

// The seed is fixed, so a run repeats exactly. Comparing whole sets catches a missing value as
// well as a 4 that should have been excluded.
TEST(RandomDraws, IntegerDrawsExcludeTheTopAndFloatDrawsReachBothEnds) {
    engine::Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.Range(0, 4));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    // With the top excluded, 7 to 7 holds no value at all; the low bound is the answer then.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.Range(7, 7), 7);
    // Each starts at the opposite end, so the very first draw already moves them.
    float lo = 1.0f, hi = 0.0f;
    // About 20 of 200000 even draws fall within 1e-4 of an end, so missing one would mean a skewed
    // range rather than bad luck.
    for (int i = 0; i < 200000; ++i) {
        float f = r.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
}

TEST(RandomDraws, SameSeedSameDrawsAndAScriptedSourceAnswersInTurn) {
    engine::Random a(9), b(9);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    // The script replaces the seeded generator of this object only. Its numbers are answers in the
    // draw's own units, not fractions: 80 comes back as 80 from a draw of 0 to 100.
    a.SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{80, 3, 250}));
    EXPECT_EQ(a.Range(0, 100), 80);
    EXPECT_EQ(a.Range(0, 100), 3);
    // 250 is over the range, and the top is excluded for integers, so it becomes 99 and not 100.
    EXPECT_EQ(a.Range(0, 100), 99) << "an answer outside the draw is clamped into it";
    EXPECT_EQ(a.Range(0, 100), 99) << "the last answer repeats";
    // Float draws read the same script. The repeating answer is still the raw 250, not the clamped
    // 99, and it fits in 0 to 500.
    EXPECT_FLOAT_EQ(a.Range(0.0f, 500.0f), 250.0f);
}

TEST(Dates, FormatParseAndCountDays) {
    engine::DateTime t{{2024, 3, 7}, 9, 5, 0};
    EXPECT_EQ(engine::FormatDate(t, "yyyy/MM/dd"), "2024/03/07");
    // Case matters in a pattern: MM is the month, mm the minutes.
    EXPECT_EQ(engine::FormatDate(t, "HH:mm"), "09:05");
    EXPECT_EQ(engine::LocaleShortDate(t.date), "3/7/2024");
    ASSERT_TRUE(engine::ParseDate("2024/03/07").has_value());
    EXPECT_EQ(*engine::ParseDate("2024/03/07"), t.date);
    // Besides broken text this covers days that do not exist, such as 29 February in 2023, and
    // years outside 1 to 9999, up to both ends of a 32-bit int.
    for (const char* bad : {"", "2024/13/01", "2023/02/29", "2024/03/07x", "yesterday", "2024/3", "0/12/31",
                            "10000/01/01", "-1/01/01", "2147483647/12/31", "-2147483648/01/01"})
        EXPECT_FALSE(engine::ParseDate(bad).has_value()) << bad;
    EXPECT_TRUE(engine::ParseDate("2024/02/29").has_value());
    // 9999 years of 365 days plus 2424 leap days make 3652059 days; the distance from first to
    // last is one less.
    EXPECT_EQ(engine::DaysBetween(*engine::ParseDate("1/01/01"), *engine::ParseDate("9999/12/31")), 3652058);
    // A date made in code with any year still counts its days without overflowing.
    const engine::Date last{2147483647, 12, 31}, first{-2147483647 - 1, 1, 1};
    EXPECT_GT(last.DayNumber(), first.DayNumber());
    // Four days to 29 February and six more into March: the leap day is counted, else this would
    // be 9.
    EXPECT_EQ(engine::DaysBetween({2024, 2, 25}, {2024, 3, 6}), 10);
    EXPECT_EQ(engine::DaysBetween({2024, 3, 6}, {2024, 2, 25}), -10);
    EXPECT_EQ(engine::DaysBetween({1969, 12, 31}, {1970, 1, 1}), 1);
}

TEST(Dates, AFixedClockMovesOnWithRealTime) {
    engine::Clock c;
    // The last argument is the real time at which the value is set. Both calls use 10.0, so the
    // clock shows exactly the set date and time at 10.0.
    c.FixDate({2024, 3, 7}, 10.0);
    c.FixTime(23, 59, 10.0);
    EXPECT_EQ(engine::FormatDate(c.Now(10.0), "yyyy/MM/dd HH:mm:ss"), "2024/03/07 23:59:00");
    // 60.5 seconds later it is half a second past midnight: the date rolls over and the fraction
    // is dropped.
    EXPECT_EQ(engine::FormatDate(c.Now(70.5), "yyyy/MM/dd HH:mm:ss"), "2024/03/08 00:00:00");
}

TEST(ScreenOrientation, TheWindowTurnsWithTheOrientation) {
    engine::Log log;
    log.SetEcho(false);
    engine::Screen s(log);
    EXPECT_LT(s.width(), s.height());
    s.SetOrientation(engine::Orientation::LandscapeLeft);
    EXPECT_GT(s.width(), s.height());
    // Going from one landscape to the other must leave the window wide; swapping the sides on
    // every call would turn it upright again.
    s.SetOrientation(engine::Orientation::LandscapeRight);
    EXPECT_GT(s.width(), s.height());
    s.SetOrientation(engine::Orientation::Portrait);
    EXPECT_LT(s.width(), s.height());
    s.SetSleepTimeout(engine::Screen::kNeverSleep);
    EXPECT_TRUE(log.Contains("Screen sleep timeout: never"));
}

}  // namespace

// The pool the physics and font libraries allocate from: blocks come back and keep their bytes.
TEST(BlockPoolTest, ReusesFreedBlocksKeepsBytesWhenGrowingAndAlignsLargeAsks) {
    engine::BlockPool pool;
    void* a = pool.Allocate(40);
    pool.Free(a);
    // 30 bytes must fall in the same size class as 40 for the freed block to be found again.
    void* again = pool.Allocate(30);
    EXPECT_EQ(again, a) << "a freed block of the class is handed out again";
    pool.Free(again);

    auto* bytes = static_cast<unsigned char*>(pool.Allocate(20));
    // Counting from 1 leaves no byte zero, so a fresh zeroed block cannot pass for a copied one.
    for (int i = 0; i < 20; ++i) bytes[i] = static_cast<unsigned char>(i + 1);
    EXPECT_EQ(pool.Reallocate(bytes, 20, 40), bytes) << "room in its class: the same block";
    // The first size outgrows the small block and the second is far larger still; the 20 bytes
    // must survive both moves.
    for (const std::size_t size : {std::size_t{1000}, std::size_t{200000}}) {
        bytes = static_cast<unsigned char*>(pool.Reallocate(bytes, 20, size));
        ASSERT_NE(bytes, nullptr);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(bytes[i], i + 1) << size;
    }
    pool.Free(bytes);

    // At 256 the alignment is larger than the 100 bytes asked for, so rounding by size alone would
    // not do.
    for (const std::size_t align : {std::size_t{16}, std::size_t{64}, std::size_t{256}}) {
        void* p = pool.Allocate(100, align);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << align;
        pool.Free(p);
    }
}
