// Game Six's two scenes as built for the app: entered from the lobby in either mode, the stage
// on its layout, a flight that starts and scores, the viewer started at the countdown's end, and
// the restart that builds the scene again.
#include <gtest/gtest.h>

#include <string>

#include "core/AllMaster.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/six/GSixGameController.h"
#include "games/six/GSixPlayerController.h"
#include "games/six/GameSixStage.h"
#include "games/six/Scenes.h"
#include "tests/support/Harness.h"

namespace {

using namespace games::six;

// Loads a small scene holding only an AllMaster, so that the next scene loaded finds the mode
// already set: SDK 1 for the phone, 0 for the viewer. The builder goes into a static registry and
// can outlive this call, so it captures phone by value.
void EnterFromTheLobby(testing_support::Harness& h, bool phone) {
    engine::SceneRegistry::Add("LobbyStandIn", [phone](engine::Runtime& rt) {
        auto& m = rt.CreateObject("AllMaster").Add<core::AllMaster>();
        m.SDK = phone ? 1 : 0;
        m.SkipLoadingScreen = true;
    });
    h.Load("LobbyStandIn");
}

TEST(GameSixScenes, FromTheLobbyBothModesOpenOnTheMenuWithTheStageLaidOut) {
    RegisterGameSixScenes();
    for (const char* scene : {"6", "6.1"}) {
        SCOPED_TRACE(scene);
        const bool phone = std::string(scene) == "6.1";
        testing_support::Harness h;
        // Coming through the lobby leaves out the countdown: the menu is open after a single step,
        // whereas in the viewer test below, which loads scene 6 directly, it is still hidden after
        // 49.
        EnterFromTheLobby(h, phone);
        ASSERT_TRUE(h.Load(scene));
        h.Step();
        EXPECT_TRUE(h.rt().Find("Player/Menu")->IsActive());
        EXPECT_TRUE(h.rt().Find("Player/Head/Pointer")->IsActive());
        EXPECT_FALSE(h.rt().Find("Player/Head/WaitingScreen")->IsActive());
        EXPECT_EQ(h.rt().Find("Hud/Mask")->IsActive(), phone);

        auto* gc = h.rt().Find("GameController")->Get<GSixGameController>();
        auto* pc = h.rt().Find("Player")->Get<GSixPlayerController>();
        ASSERT_TRUE(gc && pc);
        EXPECT_EQ(pc->GemViewer->text(), "0") << "a store the hub never opened holds no gems";
        EXPECT_EQ(pc->GC, gc);
        // Each mode has just one of the two parts: GYC on the phone, TPD otherwise.
        EXPECT_EQ(pc->GYC != nullptr, phone);
        EXPECT_EQ(pc->TPD != nullptr, !phone);
        EXPECT_FLOAT_EQ(pc->Limit - pc->OriginDistance, GSixGameController::kCellSize);
        EXPECT_LT(pc->X_Limit, GSixGameController::kCellSize);
        const GSixGameController::Column* columns[] = {&gc->LeftBlocks, &gc->MiddleBlocks, &gc->RightBlocks};
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row) {
                GameSixCellController* cell = (*columns[column])[static_cast<std::size_t>(row)];
                ASSERT_NE(cell, nullptr);
                // Slots are 100 apart, with the middle column on x = 0 and row 0 on z = 0: column
                // 0, row 2 stands at (-100, 0, 200).
                const engine::Vec3 slot{100.0f * static_cast<float>(column - 1), 0.0f, 100.0f * static_cast<float>(row)};
                EXPECT_LT(engine::Distance(cell->transform().position(), slot), 1e-4f);
                ASSERT_FALSE(cell->Pillers.empty());
                for (engine::Transform* p : cell->Pillers) {
                    EXPECT_TRUE(p->gameObject().CompareTag("enemy"));
                    EXPECT_NE(p->gameObject().Get<GameSixPiller>(), nullptr);
                    // Every pillar crosses the flight height wherever its refill put it.
                    const engine::Vec3 at = p->position();
                    // The world z scale is read as the pillar's height, so it reaches half of that
                    // above and below its centre. One 30 long would need a centre above -4.5 and
                    // below 25.5 to cross 10.5.
                    const float half = p->lossyScale().z * 0.5f;
                    EXPECT_LT(at.y - half, 10.5f);
                    EXPECT_GT(at.y + half, 10.5f);
                    // Half the spacing of 100, so a pillar's centre stays within its own cell; its
                    // width is not counted.
                    EXPECT_LE(std::abs(at.x - slot.x), 50.0f);
                    EXPECT_LE(std::abs(at.z - slot.z), 50.0f);
                }
                ASSERT_NE(cell->Ring, nullptr);
                EXPECT_TRUE(cell->Ring->gameObject().CompareTag("gem"));
            }

        gc->StartGame();
        EXPECT_TRUE(pc->GameRunning);
        EXPECT_TRUE(h.rt().Find("Player/Tutorial")->IsActive());
        EXPECT_FALSE(h.rt().Find("Player/Menu")->IsActive());
        h.StepSeconds(0.5f);
        EXPECT_GT(pc->transform().position().z, pc->StartingPoint.z + 10.0f);
    }
}

TEST(GameSixScenes, ViewerModeStartsTheViewerAtTheCountdownsEnd) {
    RegisterGameSixScenes();
    // At 0.1 s a step, 49 steps are 4.9 s and two more make 5.1 s, so the end of the countdown at
    // about five seconds falls between the checks, with room for the rounding of summed steps.
    testing_support::Harness h(0.1f);
    ASSERT_TRUE(h.Load("6"));
    h.Step(49);
    EXPECT_FALSE(h.log().Contains("Initializing XR..."));
    EXPECT_FALSE(h.rt().Find("Player/Menu")->IsActive());
    h.Step(2);
    EXPECT_TRUE(h.log().Contains("Initializing XR..."));
    EXPECT_TRUE(h.rt().Find("Player/Menu")->IsActive());
    h.Step(5);
    EXPECT_TRUE(h.log().Contains("XR started."));
    EXPECT_FALSE(h.rt().Find("Hud/Mask")->IsActive());
}

TEST(GameSixScenes, RestartBuildsTheSameSceneAgain) {
    RegisterGameSixScenes();
    for (const char* scene : {"6", "6.1"}) {
        testing_support::Harness h;
        ASSERT_TRUE(h.Load(scene));
        h.Step();
        auto* before = h.rt().Find("GameController")->Get<GSixGameController>();
        // The reload gets a step to take effect. The old pointer belongs to the scene being
        // replaced, so the controller is looked up afresh and the old one is not used again.
        before->ReLoadGame();
        h.Step();
        EXPECT_EQ(h.rt().activeSceneName(), scene);
        auto* after = h.rt().Find("GameController")->Get<GSixGameController>();
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->ShowStartTimer) << "a new countdown";
    }
}

}  // namespace
