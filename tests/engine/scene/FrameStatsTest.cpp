// The frame record: what the last frame allocated, and the worst since the scene's start, which
// is the frame that built the scene and its first frame.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/HeapCounter.h"
#include "tests/support/Harness.h"

namespace {

using testing_support::Harness;

struct Hungry : engine::Behaviour {
    static inline int allocateNext = 0;
    std::unique_ptr<int[]> last;
    void OnFrame() override {
        for (; allocateNext > 0; --allocateNext) last = std::make_unique<int[]>(16);
    }
};

TEST(FrameStats, KeepsTheLastFrameAndTheWorstAfterTheScenesStart) {
    if (!engine::HeapCounting()) GTEST_SKIP() << "the sanitizer build counts no allocations";
    Harness h;
    engine::SceneRegistry::Add("StatsNext", [](engine::Runtime& rt) { rt.CreateObject("Eater").Add<Hungry>(); });
    h.LoadFixture([](engine::Runtime& rt) { rt.CreateObject("Eater").Add<Hungry>(); });
    const engine::FrameStats& s = h.rt().frameStats();

    h.Step();  // the first frame of a scene loaded between frames is its start
    EXPECT_EQ(s.framesSinceLoad, 0);
    h.Step(3);
    EXPECT_EQ(s.framesSinceLoad, 3);
    EXPECT_EQ(s.last.allocations, 0) << "a settled frame";
    EXPECT_GE(s.last.frameMs, s.last.simulationMs);

    Hungry::allocateNext = 3;
    h.Step();
    EXPECT_EQ(s.last.allocations, 3);
    h.Step();
    EXPECT_EQ(s.last.allocations, 0);
    EXPECT_EQ(s.worst.allocations, 3) << "the worst is kept";

    // A load inside a frame: that frame and the next are the new scene's start.
    h.rt().LoadScene("StatsNext");
    h.Step();
    EXPECT_EQ(h.rt().activeSceneName(), "StatsNext");
    EXPECT_EQ(s.framesSinceLoad, -1);
    EXPECT_EQ(s.worst.allocations, 0) << "the old scene's worst is gone";
    EXPECT_GT(s.last.allocations, 0) << "building a scene allocates";
    h.Step();
    EXPECT_EQ(s.framesSinceLoad, 0);
    h.Step();
    EXPECT_EQ(s.framesSinceLoad, 1);
    EXPECT_EQ(s.worst.allocations, 0);
    EXPECT_EQ(s.worst.frameMs, s.last.frameMs);

    // Building the next scene in the background is that scene's start, not a frame of this one.
    ASSERT_NE(h.rt().LoadSceneInBackground("StatsNext", false), nullptr);
    h.Step();
    EXPECT_TRUE(s.last.builtScene);
    EXPECT_GT(s.last.allocations, 0);
    EXPECT_EQ(s.worst.allocations, 0) << "the scene on show kept its worst";
    h.Step();
    EXPECT_FALSE(s.last.builtScene);
    EXPECT_EQ(s.framesSinceLoad, 3);
}

}  // namespace
