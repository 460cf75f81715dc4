// The animation controller's state graph: parameters, transitions, the clip-finished exit, and
// pausing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/platform/HeapCounter.h"
#include "tests/support/Harness.h"

namespace {

using engine::AnimationClip;
using engine::AnimationController;
using engine::IntCompare;
using testing_support::Harness;

// The clip has no tracks or events unless a test adds them; its length and looping are enough to
// drive the state graph.
std::shared_ptr<AnimationClip> Clip(float length, bool loop = false) {
    return std::make_shared<AnimationClip>(length, loop);
}

// Matches a fragment anywhere in any logged line, so tests need not spell out the whole message.
bool Logged(const engine::Log& log, const std::string& part) {
    for (const auto& line : log.Lines())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

// An enemy: idles, attacks, recoils, dies.
class Enemy : public ::testing::Test {
protected:
    // The order matters: the first state added becomes the current one, so these tests begin in
    // Idle. Idle is also the only one of the four that loops.
    void SetUp() override {
        h.LoadFixture([this](engine::Runtime& rt) {
            anim = &rt.CreateObject("Bat").Add<AnimationController>();
            anim->AddState("Idle", Clip(1.0f, true));
            anim->AddState("Attack", Clip(0.2f));
            anim->AddState("Recoil", Clip(0.5f));
            anim->AddState("Dead", Clip(1.0f));
        });
    }
    Harness h{0.02f};
    // Points to a component in the scene that h holds, so it is usable only while h lives.
    AnimationController* anim = nullptr;
};

// Both transitions wait for the same trigger. Taking the first one uses the trigger up; were it
// still set, the remaining frames would carry the enemy on to Recoil.
TEST_F(Enemy, OneTriggerCausesOneTransitionEvenWhenASecondCouldFollow) {
    anim->AddTransition("Idle", "Attack").WhenTrigger("attack");
    anim->AddTransition("Attack", "Recoil").WhenTrigger("attack");
    EXPECT_EQ(anim->currentState(), "Idle") << "the first state is the default";
    h.Step(3);
    EXPECT_EQ(anim->currentState(), "Idle");

    anim->SetTrigger("attack");
    h.Step(5);
    EXPECT_EQ(anim->currentState(), "Attack");
    EXPECT_FALSE(anim->IsTriggerSet("attack"));

    anim->SetTrigger("attack");
    anim->ResetTrigger("attack");
    h.Step(5);
    EXPECT_EQ(anim->currentState(), "Attack") << "a reset trigger causes nothing";
}

// No transition leaves Idle on "hit", so five frames pass with the trigger waiting. Once Play puts
// the controller in Attack, the next frame takes the waiting trigger and clears it.
TEST_F(Enemy, TriggersNoTransitionUsesStaySetUntilOneDoes) {
    anim->AddTransition("Attack", "Recoil").WhenTrigger("hit");
    anim->SetTrigger("hit");
    h.Step(5);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_TRUE(anim->IsTriggerSet("hit"));
    anim->Play("Attack");
    h.Step();
    EXPECT_EQ(anim->currentState(), "Recoil");
    EXPECT_FALSE(anim->IsTriggerSet("hit"));
}

// Four states each have one comparison leading to Attack, so the state after a frame tells whether
// that comparison held. Attack has no way out here, so a taken transition cannot be hidden by
// another.
TEST_F(Enemy, IntegerConditionsCompareAsWritten) {
    anim->AddTransition("Idle", "Attack").WhenInteger("rage", IntCompare::Equals, 3);
    anim->AddTransition("Recoil", "Attack").WhenInteger("rage", IntCompare::NotEqual, 3);
    anim->AddTransition("Dead", "Attack").WhenInteger("rage", IntCompare::Greater, 3);
    anim->AddState("Hover", Clip(1.0f));
    anim->AddTransition("Hover", "Attack").WhenInteger("rage", IntCompare::Less, 3);
    struct Case {
        const char* from;  // whose transition compares rage with 3 as named below
        int rage;
        bool taken;
    };
    const Case cases[] = {
        {"Idle", 3, true},   {"Idle", 4, false},  // equals
        {"Recoil", 4, true}, {"Recoil", 3, false},  // not equal
        {"Dead", 4, true},   {"Dead", 3, false},  // greater
        {"Hover", 2, true},  {"Hover", 3, false},  // less
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " with rage " + std::to_string(c.rage));
        anim->SetInteger("rage", c.rage);
        // Sets the starting state outright, so a case does not depend on where the one before it
        // ended.
        anim->Play(c.from);
        h.Step();
        EXPECT_EQ(anim->currentState(), c.taken ? "Attack" : c.from);
    }
    EXPECT_EQ(anim->GetInteger("rage"), 3);
}

TEST_F(Enemy, LeavesAStateWhenItsClipHasFinished) {
    anim->AddTransition("Attack", "Idle").WhenFinished();
    // Both conditions have to hold. "hurt" has not been set yet, which counts as false, so the
    // enemy can rest in Idle during the first half of the test.
    anim->AddTransition("Idle", "Recoil").WhenFinished().WhenBool("hurt", true);
    // The clip's last moment (its end event) still plays before the state is left.
    int landed = 0;
    auto attack = Clip(0.2f);
    attack->AddEvent(0.2f, [&landed] { ++landed; });
    anim->AddState("Lunge", attack);
    anim->AddTransition("Lunge", "Idle").WhenFinished();

    anim->Play("Attack");
    // Attack lasts 0.2 s, ten frames. After nine the clip is at 0.18 of 0.2, or 0.9, and the state
    // must not be left yet.
    h.Step(9);
    EXPECT_EQ(anim->currentState(), "Attack");
    EXPECT_NEAR(anim->normalizedTime(), 0.9f, 1e-4f);
    h.Step(2);
    EXPECT_EQ(anim->currentState(), "Idle");

    anim->Play("Lunge");
    h.Step(11);
    EXPECT_EQ(anim->currentState(), "Idle");
    // Exactly one: leaving the state must neither skip the event at the clip's very end nor fire
    // it twice.
    EXPECT_EQ(landed, 1);

    // A looping clip counts as finished once it has gone round once.
    anim->SetBool("hurt", true);
    // 45 frames are 0.9 s, less than one round of the 1 s idle clip, so "hurt" alone does not move
    // the enemy. Ten more frames complete the round, and both conditions hold.
    h.Step(45);
    EXPECT_EQ(anim->currentState(), "Idle");
    h.Step(10);
    EXPECT_EQ(anim->currentState(), "Recoil");
}

// Both flags are set and both transitions are open in the same frame. The one from any state wins
// although it was added second.
TEST_F(Enemy, TransitionsFromAnyStateComeFirstButDoNotRestartTheirOwnTarget) {
    anim->AddTransition("Idle", "Attack").WhenBool("angry", true);
    anim->AddTransitionFromAny("Dead").WhenBool("dead", true);
    anim->SetBool("angry", true);
    anim->SetBool("dead", true);
    h.Step();
    EXPECT_EQ(anim->currentState(), "Dead");
    h.Step(20);
    EXPECT_EQ(anim->currentState(), "Dead");
    // "dead" stays true, so the transition could be taken again on every frame and hold the clip
    // near its start. 21 frames of 0.02 s give 0.42, which also shows that the clip already
    // advances in the frame that enters the state.
    EXPECT_NEAR(anim->normalizedTime(), 0.42f, 1e-4f) << "the dying clip plays on";
}

TEST_F(Enemy, ADisabledOrInactiveControllerHoldsItsStateAndTime) {
    for (bool viaObject : {false, true}) {
        SCOPED_TRACE(viaObject ? "object inactive" : "controller disabled");
        anim->AddTransition("Attack", "Recoil").WhenFinished();
        // The fixture is shared by both passes, so the second begins in Recoil, where the first
        // ended. Play returns it to the start of Attack.
        anim->Play("Attack");
        // 0.1 s of a 0.2 s clip, the 0.5 expected below. The 20 frames of pause are twice the
        // clip's length, so a clock left running would have finished it.
        h.Step(5);
        if (viaObject)
            anim->gameObject().SetActive(false);
        else
            anim->SetEnabled(false);
        h.Step(20);
        EXPECT_EQ(anim->currentState(), "Attack");
        EXPECT_NEAR(anim->normalizedTime(), 0.5f, 1e-4f);
        // Undoes either kind of pause; the switch that was not used is already on.
        anim->gameObject().SetActive(true);
        anim->SetEnabled(true);
        h.Step(6);
        EXPECT_EQ(anim->currentState(), "Recoil");
    }
}

TEST_F(Enemy, AuthoringMistakesAreLoggedAndChangeNothing) {
    EXPECT_FALSE(anim->Play("Fly"));
    EXPECT_TRUE(Logged(h.log(), "has no state Fly"));
    EXPECT_EQ(anim->currentState(), "Idle");

    // The missing target shows only when the transition would be taken: the condition holds, yet
    // the controller stays in Idle.
    anim->AddTransition("Idle", "Fly").WhenBool("go", true);
    anim->SetBool("go", true);
    h.Step();
    EXPECT_EQ(anim->currentState(), "Idle");

    // The first set fixes a parameter's type. The later bool is refused, the integer keeps its 2,
    // and reading the name as a bool gives false. A name that was not set reads as 0.
    anim->SetInteger("rage", 2);
    anim->SetBool("rage", true);
    EXPECT_TRUE(Logged(h.log(), "parameter rage of Bat is an integer, not a bool"));
    EXPECT_EQ(anim->GetInteger("rage"), 2);
    EXPECT_FALSE(anim->GetBool("rage"));
    EXPECT_EQ(anim->GetInteger("never set"), 0);
}

// The track without a target is added first, so giving up at it would leave the object unmoved. 25
// frames are half of the 1 s clip, hence x = 2 of 4.
TEST(ControllerPose, TracksOfAMissingChildAreSkippedAndTheRestStillPlay) {
    Harness h(0.02f);
    engine::GameObject* bat = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        bat = &rt.CreateObject("Bat");
        auto clip = Clip(1.0f);
        clip->Track("Tail").PositionKey(0, {0, 0, 0}).PositionKey(1, {0, 0, 9});
        clip->Track("").PositionKey(0, {0, 0, 0}).PositionKey(1, {4, 0, 0});
        bat->Add<AnimationController>().AddState("Fly", clip);
    });
    h.Step(25);
    EXPECT_NEAR(bat->transform().localPosition().x, 2.0f, 1e-4f);
    EXPECT_TRUE(Logged(h.log(), "Bat has no child Tail"));
}

}  // namespace

namespace {

// A runner's swinging hands, set up switched off while the scene is built and switched on in
// play: their first swing ties the clip's tracks without touching the heap.
TEST(AnimationRoom, ASwingSwitchedOnInPlayAllocatesNothing) {
    if (!engine::HeapCounting()) GTEST_SKIP() << "this build does not count allocations";
    Harness h{0.02f};
    AnimationController* anim = nullptr;
    engine::ClipPlayer* player = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& hands = rt.CreateObject("Hands");
        auto swing = Clip(0.5f, true);
        for (const char* part : {"Left", "Right", "Elbow"}) {
            rt.CreateObject(part, &hands.transform());
            swing->Track(part).PositionKey(0.0f, {}).PositionKey(0.5f, {0, 1, 0});
        }
        anim = &hands.Add<AnimationController>();
        anim->AddState("Run", swing);
        // Switched off while the scene is built, and the player below is told not to start, so the
        // first pose of both falls inside the measured frame.
        anim->SetEnabled(false);
        player = &hands.Add<engine::ClipPlayer>(swing, false);
    });
    // Frames run before the count is taken, so what the scene allocates on starting up is not
    // charged to the swing.
    h.Step(3);
    const uint64_t before = engine::HeapAllocationsOfThisThread();
    anim->SetEnabled(true);
    player->Play();
    h.Step();
    // The difference covers switching on, Play and one full frame. It has to be taken before the
    // checks below, which may allocate themselves.
    EXPECT_EQ(engine::HeapAllocationsOfThisThread() - before, 0u);
    EXPECT_EQ(anim->currentState(), "Run");
    // Guards the zero above: without it a swing that did not run at all would pass as one that
    // allocates nothing.
    EXPECT_GT(h.rt().Find("Hands/Left")->transform().localPosition().y, 0.0f);
}

}  // namespace
