// Game Four as built for the app: the garage, a lap picked, its countdown and the ride, the way
// back to the garage, the engine's hum, the lobby's skip flag and the back key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/AllMaster.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/four/GFourGameController.h"
#include "games/four/GFourPlayerController.h"
#include "games/four/Scenes.h"
#include "games/four/Track.h"
#include "home/BackEvent.h"
#include "home/Scenes.h"
#include "tests/support/Harness.h"
#include "vr/VrUiElement.h"

namespace {

using namespace games::four;

// Plays Game Four from the garage through a lap and back, and checks the lap paths by themselves
// at the end. A Ride loads a small scene that leaves an AllMaster with the mode and skip flag,
// then the game scene, and takes the player from the controller. Tests wait out the countdown,
// whose length in seconds is kept here, call StartLap, wait again because a pick runs a second
// countdown, and finish with Home or the back key. The car's animator state tells whether it rests
// or which lap it rides.
constexpr float kCountdown = 5.3f;

// One run of the game at 0.02 s a frame, with handles into the loaded scene; gc and pc are valid
// only while that scene is open.
struct Ride {
    testing_support::Harness h{0.02f};
    GFourGameController* gc = nullptr;
    GFourPlayerController* pc = nullptr;

    // The scene entered as the hub (or the lobby) leaves the app-wide object.
    explicit Ride(bool phone, bool fromLobby = false, bool soundOn = true) {
        static const bool registered = [] {
            RegisterGameFourScenes();
            home::RegisterHomeScenes();
            return true;
        }();
        (void)registered;
        // Added again for each Ride, because the lambda captures this Ride's mode and lobby flag.
        engine::SceneRegistry::Add("HubStandIn", [phone, fromLobby](engine::Runtime& rt) {
            auto& m = rt.CreateObject("AllMaster").Add<core::AllMaster>();
            m.SDK = phone ? 1 : 0;
            m.SkipLoadingScreen = fromLobby;
        });
        // The setting is reversed: 0 means sound on and 1 means off. It is written before any
        // scene loads, so that the player finds it when it starts.
        h.prefs().SetInt("sound_settings", soundOn ? 0 : 1);
        h.Load("HubStandIn");
        EXPECT_TRUE(h.Load(phone ? "4.1" : "4"));
        gc = h.rt().Find("GameController")->Get<GFourGameController>();
        pc = gc->CarController;
    }

    // Index 0 is the hills, 1 the loop and 2 the figure eight, in the order StartLap takes them.
    engine::GameObject& Track(int i) { return *gc->Laps[static_cast<std::size_t>(i)]; }
    const std::string& CarState() { return pc->Car_Animator->currentState(); }
    // The world heading in degrees, so it includes the turn of the car that carries the holder.
    float HolderHeading() { return gc->CamHolder->eulerAngles().y; }
};

TEST(GameFourScene, OpensOnTheGarageAfterTheCountdownWithEveryTrackHidden) {
    for (bool phone : {true, false}) {
        Ride r(phone);
        ASSERT_EQ(r.gc->Laps.size(), 3u);
        // Looks on both sides of the end: at 5.2 s the pointer is still hidden, at 5.4 s it must
        // show.
        r.h.StepSeconds(kCountdown - 0.1f);
        EXPECT_FALSE(r.gc->LobbyPointer->IsActive()) << "the pointer waits for the countdown";
        r.h.StepSeconds(0.2f);
        EXPECT_TRUE(r.gc->LobbyPointer->IsActive());
        EXPECT_TRUE(r.gc->LobbyPlayer->IsActive());
        EXPECT_FALSE(r.gc->LapPlayer->IsActive());
        EXPECT_EQ(r.gc->_mainCamera, r.gc->MainCamLobby);
        // Asks for the state in the tree, so a track hidden through its parent counts as hidden
        // too.
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(r.Track(i).IsActiveInTree()) << i;
        EXPECT_EQ(r.CarState(), "Rest");
    }
}

TEST(GameFourLaps, APickShowsItsTrackAndHidesNoneAndHomeHidesOnlyItsOwn) {
    for (int lap = 0; lap < 3; ++lap) {
        Ride r(true);
        r.h.StepSeconds(kCountdown + 0.1f);
        // A track left showing by an earlier lap stays as it is.
        const int other = (lap + 1) % 3;
        r.Track(other).SetActive(true);
        r.gc->StartLap(lap);
        // The picked track and the one switched on by hand show, and the third stays hidden. For
        // lap 2 the other is (2 + 1) % 3 = 0.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Track(i).IsActive(), i == lap || i == other) << lap << " " << i;
        EXPECT_FALSE(r.gc->LobbyPlayer->IsActive());
        EXPECT_TRUE(r.gc->LapPlayer->IsActive());
        EXPECT_EQ(r.gc->_mainCamera, r.gc->MainCamCar);
        EXPECT_TRUE(r.gc->isStartLap);
        EXPECT_TRUE(r.gc->ShowStartTimer) << "the countdown runs again";

        r.h.StepSeconds(kCountdown + 0.1f);
        EXPECT_EQ(r.CarState(), std::string(lap == 0 ? "Hills" : lap == 1 ? "Loop" : "FigureEight"));
        r.h.StepSeconds(2.0f);
        // The car rests at the origin, so its distance from there shows that the animation really
        // moves it.
        EXPECT_GT(engine::Distance(r.pc->Car_Animator->transform().position(), engine::Vec3{}), 10.0f) << "riding";

        r.gc->Home();
        // Home hides the picked track alone; the one switched on by hand must still show.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.Track(i).IsActive(), i == other) << lap << " " << i;
        EXPECT_TRUE(r.gc->LobbyPlayer->IsActive());
        EXPECT_FALSE(r.gc->LapPlayer->IsActive());
        EXPECT_TRUE(r.gc->LobbyPointer->IsActive());
        EXPECT_EQ(r.gc->_mainCamera, r.gc->MainCamLobby);
        // The animator needs frames to act on the stop, so its state is read two steps after Home,
        // not straight away.
        r.h.Step(2);
        EXPECT_EQ(r.CarState(), "Rest");
        r.h.StepSeconds(2.0f);
        EXPECT_EQ(r.CarState(), "Rest") << "the stopped car stays at rest";
        // Compared exactly: the rest pose puts the car back on the origin, not merely near it.
        EXPECT_EQ(r.pc->Car_Animator->transform().position(), engine::Vec3{});
    }
}

TEST(GameFourLaps, TheSameLapPickedAgainRidesAgainAfterItsCountdown) {
    Ride r(true);
    r.h.StepSeconds(kCountdown + 0.1f);
    r.gc->StartLap(1);
    r.h.StepSeconds(kCountdown + 1.0f);
    r.gc->Home();
    // Lets the stop from Home take effect before the same lap is asked for again.
    r.h.Step(2);
    r.gc->StartLap(1);
    // At 4.8 s of the 5.3 the car must still rest; one second later, at 5.8 s, it must ride.
    r.h.StepSeconds(kCountdown - 0.5f);
    EXPECT_EQ(r.CarState(), "Rest") << "the car waits for the countdown";
    r.h.StepSeconds(1.0f);
    EXPECT_EQ(r.CarState(), "Loop");
    r.h.StepSeconds(1.0f);
    // Looked at again a second into the ride, since a stop left over from the first lap could act
    // late and send the car back to rest.
    EXPECT_EQ(r.CarState(), "Loop") << "an earlier stop does not end this ride";
}

TEST(GameFourSound, TheHumFollowsTheRideOnlyWithSoundOn) {
    for (bool soundOn : {true, false}) {
        Ride r(true, false, soundOn);
        engine::AudioSource* hum = r.pc->CarSound;
        ASSERT_NE(hum, nullptr);
        r.h.StepSeconds(kCountdown + 0.1f);
        EXPECT_EQ(r.pc->IsSound, soundOn);
        // With sound off whatever the source was left at stays: never switched on or off.
        hum->SetEnabled(!soundOn);
        // The hum was set to the opposite of what a ride with sound would make it: off when sound
        // is on, so the ride must switch it on, and on when sound is off, so it must be left
        // alone.
        r.gc->StartLap(0);
        r.h.StepSeconds(kCountdown + 0.5f);
        EXPECT_EQ(r.CarState(), "Hills") << "the ride runs either way";
        // True in both cases for different reasons: with sound on the ride enabled it, with sound
        // off it kept the value set above.
        EXPECT_EQ(hum->enabled(), true);
        if (soundOn) {
            EXPECT_TRUE(hum->isPlaying());
        }
        r.gc->Home();
        // With sound on Home switches the hum off; with sound off it is still on, as the test left
        // it.
        EXPECT_EQ(hum->enabled(), !soundOn);
        if (!soundOn) {
            // The reverse starting value, so that a ride with sound off is also shown not to
            // switch the hum on.
            hum->SetEnabled(false);
            r.gc->StartLap(2);
            r.h.StepSeconds(kCountdown + 0.5f);
            EXPECT_FALSE(hum->enabled());
            EXPECT_EQ(r.CarState(), "FigureEight");
        }
    }
}

TEST(GameFourLobby, FromTheLobbyThereIsNoCountdownAndTheCarStartsThreeSecondsAfterThePick) {
    Ride r(true, true);
    r.h.Step();
    EXPECT_TRUE(r.gc->LobbyPointer->IsActive()) << "the garage on the first frame";
    r.gc->StartLap(2);
    r.h.Step();
    EXPECT_FALSE(r.gc->ShowStartTimer);
    EXPECT_FALSE(r.gc->MessageViewer->gameObject().IsActive()) << "no countdown line";
    // With the step before it this makes 2.92 s since the pick, just short of the three seconds;
    // the next 0.2 s pass them.
    r.h.StepSeconds(2.9f);
    EXPECT_EQ(r.CarState(), "Rest");
    EXPECT_NEAR(r.HolderHeading(), 0.0f, 0.01f);
    r.h.StepSeconds(0.2f);
    EXPECT_EQ(r.CarState(), "FigureEight");
    // By now the car has been moving for about 0.1 s and has carried the holder a little, hence
    // the three degrees of slack around 180.
    EXPECT_NEAR(r.HolderHeading(), 180.0f, 3.0f) << "turned about, then carried round by the car";
}

TEST(GameFourView, InPhoneModeTheHolderFacesForwardForTheCountdownAndTurnsAboutForTheRide) {
    for (bool phone : {true, false}) {
        Ride r(phone);
        r.h.StepSeconds(kCountdown + 0.1f);
        // Taken after the first countdown and before the pick, so that in viewer mode any turn
        // made by the lap itself would show as a difference.
        const engine::Quat before = r.gc->CamHolder->localRotation();
        r.gc->StartLap(0);
        r.h.StepSeconds(1.0f);
        if (phone) {
            EXPECT_NEAR(r.HolderHeading(), 0.0f, 0.01f);
        } else {
            EXPECT_EQ(r.gc->CamHolder->localRotation(), before) << "viewer mode leaves the holder alone";
        }
        // With the second already waited this is 5.34 s, two frames past the countdown: late
        // enough for the turn, early enough that the car has hardly changed the heading.
        r.h.StepSeconds(kCountdown - 1.0f + 0.04f);
        EXPECT_EQ(r.CarState(), "Hills");
        if (phone) {
            EXPECT_NEAR(r.HolderHeading(), 180.0f, 3.0f);
        } else {
            EXPECT_EQ(r.gc->CamHolder->localRotation(), before);
        }
    }
}

TEST(GameFourView, TheGaragesViewSetUpIsTheRidesToo) {
    Ride r(true);
    r.h.StepSeconds(kCountdown + 0.1f);
    // The single view picked in the garage: both rigs show it, and it is stored once chosen.
    r.h.rt().Find("LobbyPlayer/LapMenu/ViewSetup/Split")->Get<vr::VrUiElement>()->OnSelectSuccess.Run();
    r.h.StepSeconds(0.2f);
    EXPECT_EQ(r.h.prefs().GetInt("VR_MODE"), 1);
    // Checks the garage's own rig first; the rig in the car is a separate object and is checked
    // once a lap has begun.
    EXPECT_FALSE(r.h.rt().Find("LobbyPlayer/Head/RightEye")->Get<engine::Camera>()->enabled());
    r.gc->StartLap(0);
    r.h.StepSeconds(1.0f);
    const auto* left = r.h.rt().Find("Car/CamHolder/LapPlayer/Head/LeftEye")->Get<engine::Camera>();
    EXPECT_FALSE(r.h.rt().Find("Car/CamHolder/LapPlayer/Head/RightEye")->Get<engine::Camera>()->enabled());
    // With the right eye off, the left must fill the whole screen instead of its half.
    EXPECT_EQ(left->viewport(), engine::Rect(0, 0, 1, 1));
}

// Stands between BackEvent and the controller, to count what it asks; passes it on when told to.
struct CountingHome : home::GoesHome {
    // Not owned. While null, an ask is counted and goes no further.
    home::GoesHome* to = nullptr;
    int calls = 0;
    void GoHomeScene() override {
        ++calls;
        if (to) to->GoHomeScene();
    }
};

TEST(GameFourBack, ThePhoneBackKeyAsksFromBothTheControllerAndBackEventAndTheHubLoadsOnce) {
    for (bool passOn : {false, true}) {
        Ride r(true);
        r.h.StepSeconds(kCountdown + 0.1f);
        r.gc->StartLap(1);
        r.h.StepSeconds(1.0f);
        auto* back = r.gc->gameObject().Get<home::BackEvent>();
        ASSERT_NE(back, nullptr);
        // Makes sure BackEvent really pointed at the controller, as otherwise putting the counter
        // in between would prove nothing.
        ASSERT_EQ(back->controller, r.gc);
        CountingHome counter;
        counter.to = passOn ? r.gc : nullptr;
        back->controller = &counter;
        // Remembers how long the log is now, so that only lines written from the key press on are
        // counted.
        const std::size_t from = r.h.log().Lines().size();
        r.h.input().SetKey(engine::Key::Escape, true);
        r.h.Step();
        EXPECT_EQ(counter.calls, 1) << "BackEvent asks once";
        // With BackEvent's ask held back the hub still comes: the controller asked too.
        EXPECT_EQ(r.h.rt().activeSceneName(), "Home") << passOn;
        int loads = 0;
        for (std::size_t i = from; i < r.h.log().Lines().size(); ++i) {
            const engine::LogLine& l = r.h.log().Lines()[i];
            EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
            // Counts loads of the hub: one when BackEvent's ask is held back, and still one when
            // both asks reach the controller.
            if (l.text == "Scene loaded: Home") ++loads;
        }
        EXPECT_EQ(loads, 1) << "two asks, one clean load";
        EXPECT_EQ(r.h.rt().screen().orientation(), engine::Orientation::Portrait);
    }
}

TEST(GameFourBack, InViewerModeOnlyTheControllerGoesHomeAndStopsTheViewer) {
    Ride r(false);
    r.h.StepSeconds(kCountdown + 0.5f);
    auto* back = r.gc->gameObject().Get<home::BackEvent>();
    CountingHome counter;
    counter.to = r.gc;
    back->controller = &counter;
    r.h.input().SetKey(engine::Key::Escape, true);
    r.h.Step();
    // BackEvent asks nothing in this mode, so the hub opened below can only come from the
    // controller's own handling of the key.
    EXPECT_EQ(counter.calls, 0);
    EXPECT_TRUE(r.h.log().Contains("XR deinitialized."));
    EXPECT_EQ(r.h.rt().activeSceneName(), "Home");
}

// The clip made from a path loops, so its last point has to meet its first in place and heading,
// or the car would jump each time round. The path must also begin at the origin facing -z, where
// the car rests, so that a ride starts without a jump.
TEST(GameFourTrack, EveryLapClosesOnTheStartLineHeadingTheWayTheCarRests) {
    for (const LapPath& lap : {HillsLap(), LoopLap(), FigureEightLap()}) {
        ASSERT_GT(lap.points.size(), 100u);
        const PathPoint& first = lap.points.front();
        const PathPoint& last = lap.points.back();
        EXPECT_LT(engine::Distance(first.position, engine::Vec3{}), 1e-4f);
        EXPECT_LT(engine::Distance(last.position, first.position), 0.05f) << "the lap ends where it began";
        EXPECT_LT(engine::Distance(first.forward, engine::Vec3{0, 0, -1}), 1e-3f);
        EXPECT_LT(engine::Distance(last.forward, first.forward), 0.02f);
        for (std::size_t i = 1; i < lap.points.size(); ++i) {
            // Neighbouring points lie less than one unit apart, so a gap anywhere on the lap
            // fails, not only one at the seam.
            EXPECT_LT(engine::Distance(lap.points[i - 1].position, lap.points[i].position), 1.0f) << "no jumps";
            EXPECT_GE(lap.points[i].position.y, -1e-3f) << "never under the ground";
        }
        const auto clip = LapClip(lap, 10.0f);
        // At speed 10 a lap of 500 units would give a clip of 50 s.
        EXPECT_NEAR(clip->length(), lap.Length() / 10.0f, 1e-3f);
        EXPECT_TRUE(clip->loops());
    }
}

}  // namespace
