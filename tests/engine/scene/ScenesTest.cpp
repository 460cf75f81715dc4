// Loading scenes: at once, in the background with held activation, unknown names, kept objects
// and values shared for one run.
#include <gtest/gtest.h>

#include "engine/object/Shared.h"
#include "tests/support/Harness.h"

namespace {

using testing_support::Harness;

// The counter is static, so it adds up wakes over every Marker in the process; the fixture sets it
// back to zero before each test.
struct Marker : engine::Behaviour {
    static inline int wakes = 0;
    void OnWake() override { ++wakes; }
};

// Makes 201 objects: one root and 200 tiles under it. Only the root carries a Marker, so waking
// the whole scene adds exactly 1 to the counter.
void BuildBig(engine::Runtime& rt) {
    auto& root = rt.CreateObject("Level");
    root.Add<Marker>();
    for (int i = 0; i < 200; ++i) rt.CreateObject("Tile" + std::to_string(i), &root.transform());
}

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneRegistry::Add("TestBig", BuildBig);
        engine::SceneRegistry::Add("TestSmall", [](engine::Runtime& rt) { rt.CreateObject("Small"); });
        Marker::wakes = 0;
    }
    Harness h{0.02f};
};

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(h.Load("TestSmall"));
    // The call only accepts the request. The old scene stays active until the next Step has run,
    // which is why the name is checked both before and after it.
    EXPECT_TRUE(h.rt().LoadScene("TestBig"));
    EXPECT_EQ(h.rt().activeSceneName(), "TestSmall");
    h.Step();
    EXPECT_EQ(h.rt().activeSceneName(), "TestBig");
    EXPECT_EQ(h.rt().Find("Small"), nullptr);
    // Tile199 is the last object the builder makes, so finding it shows that the builder ran to
    // its end.
    EXPECT_NE(h.rt().Find("Level/Tile199"), nullptr);
}

TEST_F(Scenes, AnUnknownNameLogsOneLineAndChangesNothing) {
    ASSERT_TRUE(h.Load("TestSmall"));
    std::size_t before = h.log().Lines().size();
    EXPECT_FALSE(h.rt().LoadScene("7.1"));
    EXPECT_EQ(h.rt().LoadSceneInBackground("7.1"), nullptr);
    h.Step();
    EXPECT_EQ(h.rt().activeSceneName(), "TestSmall");
    // One line from each of the two refused calls, and none from the Step after them.
    ASSERT_EQ(h.log().Lines().size(), before + 2);
    EXPECT_EQ(h.log().Lines().back().text, "Scene '7.1' cannot be loaded: there is no scene of that name");
}

TEST_F(Scenes, BackgroundLoadRisesToNinetyPercentAndWaitsForActivation) {
    ASSERT_TRUE(h.Load("TestSmall"));
    auto load = h.rt().LoadSceneInBackground("TestBig", false);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->progress(), 0.0f);
    std::vector<float> seen;
    // One sample per frame. The checks below need them never to fall, with at least three lying
    // strictly between 0 and 0.9.
    for (int i = 0; i < 20; ++i) {
        h.Step();
        seen.push_back(load->progress());
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [](float p) { return p > 0.0f && p < 0.9f; }), 2)
        << "progress is reported along the way, not in one jump";
    // Compared with == on purpose. As the samples are sorted, a last value of 0.9 also shows that
    // none went past it.
    EXPECT_EQ(seen.back(), 0.9f) << "exactly, so a wait for 'not below 0.9' ends";
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(h.rt().activeSceneName(), "TestSmall");
    EXPECT_EQ(h.rt().Find("Level"), nullptr) << "a held scene is not visible yet";
    EXPECT_EQ(Marker::wakes, 0) << "nothing of a held scene wakes";

    // Letting go only sets the load free; the swap, the wake and the step from 0.9 to 1 are seen
    // after the following frame.
    load->SetAllowActivation(true);
    h.Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(h.rt().activeSceneName(), "TestBig");
    EXPECT_EQ(Marker::wakes, 1);
    EXPECT_EQ(h.rt().Find("Small"), nullptr);
}

TEST_F(Scenes, HeldLoadsStopAtExactlyNinetyPercentWhateverTheirSize) {
    // Progress added up in fractions could land just beside 0.9 for some counts, so the exact
    // comparison is tried on several sizes, from a single object to 333.
    for (int objects : {1, 40, 70, 100, 333}) {
        // The count is captured by value because the registry keeps the builder after this pass of
        // the loop has ended.
        engine::SceneRegistry::Add("TestSized", [objects](engine::Runtime& rt) {
            for (int i = 0; i < objects; ++i) rt.CreateObject("o");
        });
        auto load = h.rt().LoadSceneInBackground("TestSized", false);
        h.Step(20);
        EXPECT_EQ(load->progress(), 0.9f) << objects << " objects";
        // Each pass finishes its own load, so the next one doesn't start behind a load that is
        // still held.
        load->SetAllowActivation(true);
        h.Step();
        EXPECT_TRUE(load->isDone());
    }
}

TEST_F(Scenes, KeptObjectsSurviveSceneChangesAndAreFoundByPath) {
    // The counter is reached through a pointer that OnRemoved follows without a check, so the
    // builder has to set it as soon as the component is added.
    struct Master : engine::Behaviour {
        int* removed = nullptr;
        void OnRemoved() override { ++*removed; }
    };
    static int removed;  // the runtime outlives this test body and removes the master at the end
    // A static is initialized only once, so without this line a repeated run in the same process
    // would start from the old count.
    removed = 0;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& m = rt.CreateObject("AllMaster");
        m.Add<Master>().removed = &removed;
        rt.KeepAcrossScenes(m);
    });
    h.rt().LoadScene("TestSmall");
    h.Step();
    EXPECT_NE(h.rt().Find("AllMaster"), nullptr);
    EXPECT_NE(h.rt().Find("Small"), nullptr);
    EXPECT_EQ(removed, 0);
}

TEST_F(Scenes, ReplacingASceneTellsEveryObjectRootByRootInOrder) {
    // Both hooks append to one list, so the list shows the order across objects and not only
    // within one. A local vector is enough here: the recorders are all removed by the load below,
    // before the vector goes away.
    struct Recorder : engine::Behaviour {
        std::vector<std::string>* said = nullptr;
        void OnDisabled() override { said->push_back("off " + gameObject().name()); }
        void OnRemoved() override { said->push_back("gone " + gameObject().name()); }
    };
    std::vector<std::string> said;
    h.LoadFixture([&](engine::Runtime& rt) {
        // The names are out of alphabetical order, so that creation order can be told apart from
        // an order by name.
        for (const char* name : {"B", "A", "C"}) {
            auto& root = rt.CreateObject(name);
            root.Add<Recorder>().said = &said;
            rt.CreateObject(std::string(name) + "1", &root.transform()).Add<Recorder>().said = &said;
        }
    });
    ASSERT_TRUE(h.Load("TestSmall"));
    // Within a root, parent and child are both turned off before either is removed, and a root is
    // finished completely before the next one begins.
    EXPECT_EQ(said, (std::vector<std::string>{"off B", "off B1", "gone B", "gone B1", "off A", "off A1", "gone A",
                                              "gone A1", "off C", "off C1", "gone C", "gone C1"}));
    EXPECT_NE(h.rt().Find("Small"), nullptr);
    EXPECT_EQ(h.rt().Find("B"), nullptr);
}

engine::Shared<int> g_difficulty{5};

// The inner braces end the first run before the second begins. The value 9 written in the first
// must not reach the second, which reads the initial 5 again.
TEST(SharedValues, StartAgainWithEachRun) {
    {
        Harness first;
        EXPECT_EQ(*g_difficulty, 5);
        g_difficulty = 9;
        EXPECT_EQ(*g_difficulty, 9);
    }
    Harness second;
    EXPECT_EQ(*g_difficulty, 5);
}

}  // namespace
