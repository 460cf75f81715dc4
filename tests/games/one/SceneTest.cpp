// Game One's two scenes as built for the app: entered from the lobby, and a first bat.
#include <gtest/gtest.h>

#include "core/AllMaster.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/one/GOneEnemy.h"
#include "games/one/GOneEnemySpawner.h"
#include "games/one/GOneGameController.h"
#include "games/one/GOneGem.h"
#include "games/one/GOnePlayerController.h"
#include "games/one/Scenes.h"
#include "tests/support/Harness.h"
#include "vr/LookControl.h"

namespace {

using namespace games::one;

TEST(GameOneScenes, FromTheLobbyBothModesOpenOnTheMenuAndSendBatsAfterPlay) {
    RegisterGameOneScenes();
    for (const char* scene : {"1", "1.1"}) {
        // Wrapped in a string so that the text is compared and not the pointers.
        const bool phone = std::string(scene) == "1.1";
        testing_support::Harness h;
        // The app-wide object as the lobby leaves it.
        engine::SceneRegistry::Add("LobbyStandIn", [phone](engine::Runtime& rt) {
            auto& m = rt.CreateObject("AllMaster").Add<core::AllMaster>();
            m.SDK = phone ? 1 : 0;
            m.SkipLoadingScreen = true;
        });
        h.Load("LobbyStandIn");
        ASSERT_TRUE(h.Load(scene));
        h.Step();
        engine::GameObject* menu = h.rt().Find("Player/Menu");
        ASSERT_NE(menu, nullptr) << scene;
        EXPECT_TRUE(menu->IsActive()) << scene;
        EXPECT_TRUE(h.rt().Find("Player/Head/Pointer")->IsActive()) << scene;
        // The one check here whose answer differs by mode: the mask shows in "1.1" and stays
        // hidden in "1".
        EXPECT_EQ(h.rt().Find("Hud/Mask")->IsActive(), phone) << scene;

        auto* gc = h.rt().Find("GameController")->Get<GOneGameController>();
        auto* pc = h.rt().Find("Player")->Get<GOnePlayerController>();
        ASSERT_TRUE(gc && pc);
        EXPECT_EQ(gc->gemBalance(), 0) << "a store the hub never opened holds no gems";
        EXPECT_EQ(gc->GemViewer->text(), "0");
        EXPECT_EQ(pc->BulletPoints.size(), 5u);
        EXPECT_EQ(pc->GC, gc);
        // The built scene numbers its gems from 1 and names the pick-up child "Pick"; the fixture
        // counts from 0 and calls it "Hit", so lookups do not carry over between the two.
        for (int i = 1; i <= 3; ++i) {
            engine::GameObject* gem = h.rt().Find("Gem" + std::to_string(i));
            ASSERT_NE(gem, nullptr);
            EXPECT_FALSE(gem->IsActive());
            EXPECT_EQ(gem->Find("Pick")->Get<GOneGem>()->GC, gc);
        }

        gc->StartGame();
        // Just long enough for the first bat to be out. A much longer wait would let it fly in, at
        // 5 units a second, and break the distance check of 20 below.
        h.StepSeconds(3.1f);
        engine::GameObject* bat = h.rt().Find("Bat1");
        ASSERT_NE(bat, nullptr) << scene;
        EXPECT_TRUE(bat->CompareTag("enemy"));
        EXPECT_TRUE(bat->Child(0)->IsActive());
        EXPECT_FALSE(bat->Child(1)->IsActive());
        EXPECT_EQ(bat->Get<GOneEnemy>()->Player, &pc->transform());
        EXPECT_GT(engine::Distance(bat->transform().position(), pc->transform().position()), 20.0f);
    }
}

// The game-over menu comes up where the player faces; a player who keeps looking there has
// chosen nothing yet, so no gaze button may sit under the pointer.
TEST(GameOneScenes, TheGameOverMenuOpensWithNoButtonUnderThePointer) {
    // Opens the menu by calling GameOver directly, with the head held still before and after, so a
    // button can only fill if the menu was placed with it under the gaze.
    RegisterGameOneScenes();
    for (const char* scene : {"1", "1.1"}) {
        // The second heading turns the player well away from the starting direction, so a menu
        // that only suits a player facing ahead does not pass.
        for (float heading : {0.0f, 200.0f}) {
            testing_support::Harness h;
            // Gives the menu's exits somewhere to go. If a button were chosen, the load would
            // succeed and the changed scene name would show it at the end of the test.
            for (const char* away : {"Home", "Lobby", "LobbyCB"})
                engine::SceneRegistry::Add(away, [](engine::Runtime& rt) { rt.CreateObject("Elsewhere"); });
            // Capturing the bare pointer is enough, because it points to a string literal, which
            // lives as long as the program.
            engine::SceneRegistry::Add("LobbyStandIn", [scene](engine::Runtime& rt) {
                auto& m = rt.CreateObject("AllMaster").Add<core::AllMaster>();
                m.SDK = std::string(scene) == "1.1" ? 1 : 0;
                m.SkipLoadingScreen = true;
            });
            h.Load("LobbyStandIn");
            ASSERT_TRUE(h.Load(scene));
            h.input().SetAttitude(vr::AttitudeForLook(heading, 0.0f));
            h.StepSeconds(1.0f);  // the view settles where the player looks
            h.rt().Find("Player")->Get<GOnePlayerController>()->GameOver();
            h.StepSeconds(0.5f);
            engine::GameObject* over = h.rt().Find("Player/GameOverMenu");
            ASSERT_NE(over, nullptr) << scene << ", heading " << heading;
            EXPECT_TRUE(over->IsActive()) << scene << ", heading " << heading;
            // An active ProgressBar is the sign that a button has begun to fill, so it shows the
            // problem before any choice is complete.
            for (const char* button : {"Restart", "Resume", "Lobby", "Home"})
                EXPECT_FALSE(over->Find(std::string(button) + "/ProgressBar")->IsActive())
                    << scene << ", heading " << heading << ": " << button << " fills by itself";
            // Keeps the same gaze for longer, so that a fill starting after the check above still
            // has time to finish and leave the scene.
            h.StepSeconds(4.0f);
            EXPECT_EQ(h.rt().activeSceneName(), scene) << scene << ", heading " << heading;
        }
    }
}

}  // namespace
