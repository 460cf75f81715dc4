// The order in which the engine calls a behaviour's hooks as objects are built, switched on and
// off, and removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Harness.h"

namespace {

using testing_support::Harness;

// Shared by every Recorder and by all tests in this file, which is why SetUp empties it before
// each one.
std::vector<std::string> g_calls;

class Recorder : public engine::Behaviour {
public:
    std::string tagName;
    void OnWake() override { g_calls.push_back(tagName + ".wake"); }
    void OnEnabled() override { g_calls.push_back(tagName + ".enable"); }
    void OnStart() override { g_calls.push_back(tagName + ".start"); }
    void OnFrame() override { g_calls.push_back(tagName + ".frame"); }
    void OnDisabled() override { g_calls.push_back(tagName + ".disable"); }
    void OnRemoved() override { g_calls.push_back(tagName + ".removed"); }
};

// The tag is set only after Add returns. That works in a scene builder because no hook runs until
// the builder has finished; a hook that ran earlier would record an empty tag.
Recorder& AddRecorder(engine::GameObject& o, std::string name) {
    auto& r = o.Add<Recorder>();
    r.tagName = std::move(name);
    return r;
}

class HookOrder : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Returns the calls made since the last Take and clears the list, so each expectation covers
    // one stretch of the test. Where the result is ignored, the call just discards what the setup
    // recorded.
    std::vector<std::string> Take() {
        auto calls = g_calls;
        g_calls.clear();
        return calls;
    }
    Harness h;
};

using Calls = std::vector<std::string>;

TEST_F(HookOrder, SceneObjectsWakeAfterTheBuilderAndStartBeforeTheirFirstFrame) {
    std::string wiredInBuilder;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& parent = rt.CreateObject("Parent");
        AddRecorder(parent, "p");
        auto& child = rt.CreateObject("Child", &parent.transform());
        AddRecorder(child, "c");
        EXPECT_TRUE(g_calls.empty()) << "nothing wakes while the builder still wires fields";
    });
    EXPECT_EQ(Take(), (Calls{"p.wake", "p.enable", "c.wake", "c.enable"}));
    h.Step();
    // Wake and enable ran object by object, but here both starts come before either frame, so a
    // first OnFrame can rely on the other object having started.
    EXPECT_EQ(Take(), (Calls{"p.start", "c.start", "p.frame", "c.frame"}));
    h.Step();
    EXPECT_EQ(Take(), (Calls{"p.frame", "c.frame"}));
}

TEST_F(HookOrder, DeactivatingAParentSilencesTheChildAndReactivatingDoesNotWakeAgain) {
    engine::GameObject* parent = nullptr;
    engine::GameObject* child = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        parent = &rt.CreateObject("Parent");
        child = &rt.CreateObject("Child", &parent->transform());
        AddRecorder(*child, "c");
    });
    h.Step();
    Take();

    parent->SetActive(false);
    // IsActive reports the object's own flag, which the parent does not change; IsActiveInTree
    // takes the parents into account.
    EXPECT_TRUE(child->IsActive());
    EXPECT_FALSE(child->IsActiveInTree());
    EXPECT_EQ(Take(), (Calls{"c.disable"}));
    h.Step();
    EXPECT_TRUE(Take().empty());

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.enable"}));
    h.Step();
    EXPECT_EQ(Take(), (Calls{"c.frame"})) << "start runs once in a lifetime";
}

TEST_F(HookOrder, AnObjectBuiltInactiveWakesOnlyWhenFirstSwitchedOn) {
    engine::GameObject* hidden = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        hidden = &rt.CreateObject("Hidden");
        AddRecorder(*hidden, "h");
        // Switched off after the recorder is added but still inside the builder, so the object has
        // never been active when the scene wakes.
        hidden->SetActive(false);
    });
    h.Step(3);
    EXPECT_TRUE(Take().empty());
    hidden->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"h.wake", "h.enable"}));
    h.Step();
    EXPECT_EQ(Take(), (Calls{"h.start", "h.frame"}));
}

TEST_F(HookOrder, DisabledBehaviourWakesButDoesNotStartUntilEnabled) {
    Recorder* r = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        r = &AddRecorder(rt.CreateObject("O"), "r");
        r->SetEnabled(false);
    });
    // Waking depends on the object being active, not on the behaviour being enabled, so OnWake can
    // run long before OnEnabled.
    EXPECT_EQ(Take(), (Calls{"r.wake"}));
    h.Step();
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    h.Step();
    EXPECT_EQ(Take(), (Calls{"r.enable", "r.start", "r.frame"}));
    r->SetEnabled(false);
    r->SetEnabled(true);
    // Both hooks run inside SetEnabled, with no step between, and a second enabling does not bring
    // another start.
    EXPECT_EQ(Take(), (Calls{"r.disable", "r.enable"}));
}

TEST_F(HookOrder, RemovalHappensAtTheEndOfTheFrameAndTakesTheChildren) {
    engine::GameObject* parent = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        parent = &rt.CreateObject("Parent");
        AddRecorder(*parent, "p");
        AddRecorder(rt.CreateObject("Child", &parent->transform()), "c");
    });
    h.Step();
    Take();
    // The id is copied first because the object is gone after the step, when reading it through
    // the pointer would be invalid.
    uint64_t id = parent->id();
    h.rt().Remove(*parent);
    EXPECT_TRUE(h.rt().Exists(id)) << "still there until the frame ends";
    h.Step();
    // Objects marked for removal still get their frame. Then every disable runs before the first
    // removed, parent before child, so in OnDisabled the whole group is still present.
    EXPECT_EQ(Take(), (Calls{"p.frame", "c.frame", "p.disable", "c.disable", "p.removed", "c.removed"}));
    EXPECT_FALSE(h.rt().Exists(id));
    EXPECT_EQ(h.rt().Find("Parent"), nullptr);
}

TEST_F(HookOrder, DelayedRemovalWaitsForItsTime) {
    engine::GameObject* o = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) { o = &rt.CreateObject("Shot"); });
    uint64_t id = o->id();
    h.rt().Remove(*o, 0.5f);
    // The two stretches end at 0.48 and 0.52 seconds, one on each side of the 0.5 second delay.
    h.StepSeconds(0.48f);
    EXPECT_TRUE(h.rt().Exists(id));
    h.StepSeconds(0.04f);
    EXPECT_FALSE(h.rt().Exists(id));
}

TEST_F(HookOrder, CreatedFromATemplateWakesAfterTheTemplateHasFilledIt) {
    h.LoadFixture([](engine::Runtime&) {});
    // Three outcomes can be told apart: -1 means OnWake never ran, 0 that it ran before the
    // template set power, and 3 the right order.
    int valueSeenOnWake = -1;
    struct Bullet : engine::Behaviour {
        int power = 0;
        int* seen = nullptr;
        void OnWake() override { *seen = power; }
    };
    engine::GameObject& b = h.rt().Create(
        [&](engine::GameObject& o) {
            o.SetName("Bullet");
            auto& bullet = o.Add<Bullet>();
            bullet.seen = &valueSeenOnWake;
            bullet.power = 3;
        },
        {1.0f, 2.0f, 3.0f}, engine::Quat::Identity());
    // Checked without a step: outside a scene builder the object wakes before Create returns. The
    // template must therefore set all that OnWake reads, here also the seen pointer it writes
    // through.
    EXPECT_EQ(valueSeenOnWake, 3);
    EXPECT_EQ(b.transform().position(), (engine::Vec3{1.0f, 2.0f, 3.0f}));
}

TEST_F(HookOrder, OnlyOverriddenFrameHooksAreListed) {
    struct Quiet : engine::Behaviour {};
    struct Busy : engine::Behaviour {
        void OnFrame() override {}
    };
    h.LoadFixture([](engine::Runtime& rt) {
        for (int i = 0; i < 10; ++i) rt.CreateObject("q").Add<Quiet>();
        rt.CreateObject("b").Add<Busy>();
    });
    h.Step();
    // Eleven behaviours exist, but the ten Quiet ones inherit OnFrame unchanged and must add
    // nothing to the count.
    EXPECT_EQ(h.rt().frameHookCount(), 1u);
}

}  // namespace
