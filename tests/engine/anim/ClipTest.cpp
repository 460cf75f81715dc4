// Clips on their own and through the clip player: the pose between keys, events at their times,
// looping, pausing, and game code that restarts a clip from one of its events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "tests/engine/math/MathTestUtil.h"
#include "tests/support/Harness.h"

namespace {

using engine::AnimationClip;
using engine::ClipEvent;
using engine::ClipPlayer;
using engine::Quat;
using engine::Vec3;
using engine::test::Near;
using testing_support::Harness;

// Writes down what its clips made it do, with the game time of each call.
struct Bat : engine::Behaviour {
    std::vector<std::string> calls;
    // Runs parallel to calls: at[i] is the game time of calls[i]. A test that clears only calls
    // breaks that pairing, so it must not compare times afterwards.
    std::vector<double> at;
    void Note(std::string what) {
        calls.push_back(std::move(what));
        at.push_back(time().time);
    }
    // Plain member functions, so that the tests can bind events through ClipEvent::Call as well as
    // through lambdas.
    void Bite() { Note("bite"); }
    void Screech() { Note("screech"); }
};

using Calls = std::vector<std::string>;

// Position keys span 0.2 to 1.0 and rotation keys 0 to 1, so one time falls at different fractions
// of the two channels. At 0.4 the position is halfway from the first key to the second, y = 2,
// while the yaw is 0.4 of 90, which is 36 degrees. Times before the first key or after the last
// take that key's value.
TEST(ClipSampling, BlendsBetweenTheKeysAroundTheTimeAndHoldsTheEnds) {
    engine::TransformTrack track;
    // Added out of order: the keys must still be used in time order.
    track.PositionKey(1.0f, {10, 0, 0}).PositionKey(0.2f, {0, 0, 0}).PositionKey(0.6f, {0, 4, 0});
    track.RotationKey(0.0f, Quat::Identity()).RotationKey(1.0f, Quat::AngleAxis(90, Vec3::Up()));
    struct Case {
        float time;
        Vec3 position;
        float yaw;
    };
    const Case cases[] = {
        {-1.0f, {0, 0, 0}, 0.0f},  {0.1f, {0, 0, 0}, 9.0f},    {0.4f, {0, 2, 0}, 36.0f},
        {0.6f, {0, 4, 0}, 54.0f},  {0.8f, {5, 2, 0}, 72.0f},   {2.0f, {10, 0, 0}, 90.0f},
        // A quarter of the way from 0 to 90 degrees: 22.5 at constant angular speed, where a
        // normalised linear blend would give 21.6.
        {0.25f, {0, 0.5f, 0}, 22.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_TRUE(Near(engine::SampleKeys(track.position, c.time, {}), c.position, 1e-4f));
        EXPECT_TRUE(Near(engine::SampleKeys(track.rotation, c.time, {}), Quat::AngleAxis(c.yaw, Vec3::Up()), 0.05f));
    }
    // The third argument is what comes back when a channel has no keys, which is how an unkeyed
    // channel keeps the value it had.
    EXPECT_TRUE(Near(engine::SampleKeys(track.scale, 0.5f, {1, 2, 3}), Vec3{1, 2, 3})) << "no keys: left alone";
}

// One clip drives the player's own object through the empty path and a grandchild through
// "Body/Wing", a path relative to the player's object.
TEST(ClipPlayer, PosesTheObjectAndItsChildrenHalfwayBetweenKeys) {
    Harness h(0.02f);
    engine::GameObject* bat = nullptr;
    engine::GameObject* wing = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        bat = &rt.CreateObject("Bat");
        auto clip = std::make_shared<AnimationClip>(1.0f);
        clip->Track("").PositionKey(0, {0, 0, 0}).PositionKey(1, {0, 2, 0});
        clip->Track("Body/Wing")
            .RotationKey(0, Quat::Identity())
            .RotationKey(1, Quat::AngleAxis(90, Vec3::Forward()))
            .ScaleKey(0, {1, 1, 1})
            .ScaleKey(1, {3, 3, 3});
        bat->Add<ClipPlayer>(clip);
        // The children come after the player: tracks find them when playback starts.
        auto& body = rt.CreateObject("Body", &bat->transform());
        wing = &rt.CreateObject("Wing", &body.transform());
        // The wing's track has no position keys, so this offset must still be there after
        // playback.
        wing->transform().SetLocalPosition({1, 0, 0});
    });
    // 25 frames of 0.02 s make 0.5 s, half of the clip: y is 1 of 2, the wing has turned 45 of 90
    // degrees, and its scale is midway between 1 and 3.
    h.Step(25);
    EXPECT_TRUE(Near(bat->transform().localPosition(), Vec3{0, 1, 0}, 1e-4f));
    EXPECT_TRUE(Near(wing->transform().localRotation(), Quat::AngleAxis(45, Vec3::Forward()), 0.05f));
    EXPECT_TRUE(Near(wing->transform().localScale(), Vec3{2, 2, 2}, 1e-4f));
    EXPECT_TRUE(Near(wing->transform().localPosition(), Vec3{1, 0, 0})) << "a channel with no keys is left alone";
    EXPECT_TRUE(Near(bat->transform().localRotation(), Quat::Identity()));

    // 1.3 s in all, well past the end: the last pose is held and the player has stopped by itself.
    h.Step(40);
    EXPECT_TRUE(Near(bat->transform().localPosition(), Vec3{0, 2, 0}));
    EXPECT_FALSE(bat->Get<ClipPlayer>()->isPlaying());
    // Moved by hand after the end. A player that went on writing its last pose would pull the
    // object back to y = 2 on the next frame.
    bat->transform().SetLocalPosition({5, 5, 5});
    h.Step();
    EXPECT_TRUE(Near(bat->transform().localPosition(), Vec3{5, 5, 5})) << "a finished clip lets go of the object";
}

// Checks events from both sides: small steps show that an event does not fire early, and one long
// frame shows that several passed together fire sorted by time, not in the order they were added.
TEST(ClipEvents, FireOnceAtTheirTimeAndAllInOrderWhenAFrameJumpsOverThem) {
    Harness h(0.02f);
    Bat* bat = nullptr;
    ClipPlayer* player = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& o = rt.CreateObject("Bat");
        bat = &o.Add<Bat>();
        auto clip = std::make_shared<AnimationClip>(1.0f);
        clip->AddEvent(0.0f, [bat] { bat->Note("start"); });
        clip->AddEvent(ClipEvent::Call(0.7f, bat, &Bat::Screech));  // out of order on purpose
        clip->AddEvent(ClipEvent::Call(0.5f, bat, &Bat::Bite));
        clip->AddEvent(0.6f, [bat] { bat->Note("flap"); });
        clip->AddEvent(1.0f, [bat] { bat->Note("end"); });
        player = &o.Add<ClipPlayer>(clip);
    });
    // 24 frames reach 0.48 s, just short of the bite at 0.5; the next frame lands on it. The event
    // at time 0 has fired by then, so the start of the clip counts as passed.
    h.Step(24);
    EXPECT_EQ(bat->calls, (Calls{"start"}));
    h.Step();
    EXPECT_EQ(bat->calls, (Calls{"start", "bite"}));
    EXPECT_NEAR(bat->at.back(), 0.5, 1e-4);
    // A single frame from 0.5 to 0.75 s passes both 0.6 and 0.7. Flap must come before screech
    // although screech was added first.
    h.rt().Frame(0.25f);
    EXPECT_EQ(bat->calls, (Calls{"start", "bite", "flap", "screech"}));
    h.Step(100);
    EXPECT_EQ(bat->calls, (Calls{"start", "bite", "flap", "screech", "end"}));
    EXPECT_FALSE(player->isPlaying());

    bat->calls.clear();
    // Play on a finished clip begins again from time 0, so the start event fires once more. 60
    // frames are 1.2 s, enough for the whole clip.
    player->Play();
    h.Step(60);
    EXPECT_EQ(bat->calls, (Calls{"start", "bite", "flap", "screech", "end"})) << "each play passes every event";
}

TEST(ClipEvents, FireOncePerLoopIncludingBothEndsOfTheLoop) {
    Harness h(0.02f);
    Bat* bat = nullptr;
    ClipPlayer* fast = nullptr;
    int flaps = 0;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& o = rt.CreateObject("Bat");
        bat = &o.Add<Bat>();
        auto clip = std::make_shared<AnimationClip>(0.5f, true);
        clip->AddEvent(0.0f, [bat] { bat->Note("start"); });
        clip->AddEvent(ClipEvent::Call(0.25f, bat, &Bat::Bite));
        clip->AddEvent(0.5f, [bat] { bat->Note("end"); });
        o.Add<ClipPlayer>(clip);

        auto flap = std::make_shared<AnimationClip>(0.1f, true);
        flap->AddEvent(0.05f, [&flaps] { ++flaps; });
        // The false keeps this player from starting with the scene. It must stay still through the
        // 1.8 s below, or flaps would already be above 0 when the long frame is measured.
        fast = &rt.CreateObject("Wing").Add<ClipPlayer>(flap, false);
    });
    h.Step(90);  // 1.8 s: loops start at 0, 0.5, 1.0 and 1.5
    auto count = [&](const std::string& what) { return std::count(bat->calls.begin(), bat->calls.end(), what); };
    // Within 1.8 s bites fall at 0.25, 0.75, 1.25 and 1.75, and ends at 0.5, 1.0 and 1.5. The
    // fourth loop would end at 2.0, hence one end fewer than starts.
    EXPECT_EQ(count("start"), 4);
    EXPECT_EQ(count("bite"), 4);
    EXPECT_EQ(count("end"), 3);
    ASSERT_GE(bat->calls.size(), 4u);
    // At the wrap the old loop's end event comes before the new loop's start event, though both
    // belong to the same moment.
    EXPECT_EQ((Calls(bat->calls.begin(), bat->calls.begin() + 4)), (Calls{"start", "bite", "end", "start"}));
    EXPECT_TRUE(bat->gameObject().Get<ClipPlayer>()->isPlaying());

    fast->Play();
    // From 0 to 0.3 s a 0.1 s loop passes its event at 0.05, 0.15 and 0.25, so wrapping has to be
    // handled several times within one frame.
    h.rt().Frame(0.3f);
    EXPECT_EQ(flaps, 3) << "one long frame over three loops fires the event of each";
}

// Pausing: the player switched off, or its object switched inactive, neither samples nor fires.
TEST(ClipPlayer, PausesWhileDisabledOrInactiveAndCarriesOnAfterwards) {
    for (bool viaObject : {false, true}) {
        SCOPED_TRACE(viaObject ? "object inactive" : "player disabled");
        Harness h(0.02f);
        Bat* bat = nullptr;
        ClipPlayer* player = nullptr;
        h.LoadFixture([&](engine::Runtime& rt) {
            auto& o = rt.CreateObject("Bat");
            bat = &o.Add<Bat>();
            auto clip = std::make_shared<AnimationClip>(1.0f);
            clip->Track("").PositionKey(0, {0, 0, 0}).PositionKey(1, {1, 0, 0});
            clip->AddEvent(ClipEvent::Call(0.3f, bat, &Bat::Bite));
            player = &o.Add<ClipPlayer>(clip);
        });
        auto pause = [&](bool paused) {
            if (viaObject)
                bat->gameObject().SetActive(!paused);
            else
                player->SetEnabled(!paused);
        };
        // 0.2 s of play, so the bite at 0.3 is still to come. The 50 paused frames add a full
        // second and would pass it if the clip's time went on.
        h.Step(10);
        pause(true);
        h.Step(50);
        EXPECT_TRUE(bat->calls.empty());
        EXPECT_NEAR(player->normalizedTime(), 0.2f, 1e-4f);
        EXPECT_NEAR(bat->transform().localPosition().x, 0.2f, 1e-4f);
        pause(false);
        h.Step(10);
        EXPECT_EQ(bat->calls, (Calls{"bite"}));
        // Game time goes on while the clip is paused: the pause ends at 1.2 s, and the remaining
        // 0.1 s of play puts the bite at 1.3.
        EXPECT_NEAR(bat->at.back(), 1.3, 1e-4) << "0.3 s of play: 0.2 before the pause and 0.1 after it";
    }
}

// Game code called from an event may restart the clip, or pause the object; neither may lose or
// repeat an event.
TEST(ClipEvents, SurviveTheGameRestartingOrPausingThePlayerFromAnEvent) {
    Harness h(0.02f);
    Bat* bat = nullptr;
    ClipPlayer* player = nullptr;
    int laps = 0;
    h.LoadFixture([&](engine::Runtime& rt) {
        auto& o = rt.CreateObject("Car");
        bat = &o.Add<Bat>();
        auto lap = std::make_shared<AnimationClip>(0.2f);
        lap->AddEvent(0.0f, [bat] { bat->Note("go"); });
        // Takes player by reference because it is still null here and is assigned only after the
        // clip is complete. Captured by value, it would stay null when the event fires.
        lap->AddEvent(0.2f, [&laps, &player] {
            if (++laps < 3) player->Play();  // a new lap as soon as one ends
        });
        // Shares its time with the restarting event but was added after it, so the first two laps
        // restart before reaching it.
        lap->AddEvent(0.2f, [bat] { bat->Note("after"); });
        player = &o.Add<ClipPlayer>(lap);
    });
    // Three laps of 0.2 s take 0.6 s; 40 frames give 0.8 s, so a fourth lap would have had time to
    // begin and show up in laps.
    h.Step(40);
    EXPECT_EQ(laps, 3);
    EXPECT_EQ(bat->calls, (Calls{"go", "go", "go", "after"}))
        << "a restart drops what the old lap had left; the last lap runs to its end";
    EXPECT_FALSE(player->isPlaying());

    auto pausing = std::make_shared<AnimationClip>(1.0f);
    pausing->AddEvent(ClipEvent::Call(0.1f, bat, &Bat::Bite));
    // The second of three events at the same time switches the player off while they are being
    // fired. The third has to wait, neither dropped nor fired during the pause.
    pausing->AddEvent(0.1f, [player] { player->SetEnabled(false); });
    pausing->AddEvent(ClipEvent::Call(0.1f, bat, &Bat::Screech));
    bat->calls.clear();
    player->SetClip(pausing);
    player->Play();
    h.Step(10);
    EXPECT_EQ(bat->calls, (Calls{"bite"}));
    player->SetEnabled(true);
    // One frame after resuming, screech arrives and bite does not repeat, so the player remembers
    // how far it got among events of equal time.
    h.Step();
    EXPECT_EQ(bat->calls, (Calls{"bite", "screech"})) << "the event after the pause fires on resume";
}

}  // namespace
