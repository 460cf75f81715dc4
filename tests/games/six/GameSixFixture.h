/*
 * Builds a playable field in code, without the game's scene. BuildField creates every object
 * inside the harness's load callback, wires the two controllers to them through their public
 * fields, and hands back a Field of pointers to what a test wants to drive or check. FieldOptions
 * decides beforehand what is built: the mode, the cells' contents, a wall, gems and the push. A
 * test then launches through the game controller, steps the harness and reads the results from the
 * Field. The objects belong to the harness's runtime, so a Field must not be used after its
 * harness is gone.
 */
#pragma once
// A small Game Six field for the tests: the controller with its menus and countdown objects, the
// nine cells on their slots (a pillar and a ring each, or empty), and the rig with its body, its
// hull, the craft and the view it freezes (gyroscope in phone mode, head tracker in viewer mode).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/AllMaster.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/six/GSixGameController.h"
#include "games/six/GSixPlayerController.h"
#include "games/six/GameSixStage.h"
#include "services/viewer/HeadPose.h"
#include "tests/support/Harness.h"
#include "vr/GyroController.h"

namespace game_six_test {

using namespace games::six;

// Answers every float draw with the number of draws made so far (0, 1, 2, ...), and every integer
// draw with `ring`: a cell's pillars then show when, and in what order, the cell was refilled.
class CountingRandom : public engine::RandomSource {
public:
    explicit CountingRandom(int32_t ring = 0) : ring_(ring) {}
    // The asked range is ignored, so the ring value given to the constructor has to be one the
    // caller can use. Integer draws leave the float count alone.
    int32_t NextInt(int32_t, int32_t) override { return ring_; }
    // The range is ignored here too: what matters is the order of the numbers, not their size. One
    // count serves all the cells, so a cell refilled later holds larger numbers.
    float NextFloat(float, float) override { return static_cast<float>(floats_++); }

private:
    int32_t ring_;
    int floats_ = 0;
};

// Plain pointers that own nothing, apart from the shared material. Copying a Field therefore gives
// a second view of the same objects, not a second field.
struct Field {
    core::AllMaster* master = nullptr;
    GSixGameController* gc = nullptr;
    GSixPlayerController* pc = nullptr;
    engine::Body* body = nullptr;
    // Keeps the order of building for good, while the controller's own columns are rearranged at
    // each wrap. Comparing the two shows where a cell has gone.
    std::vector<GameSixCellController*> cells;  // left 0-2, middle 0-2, right 0-2 as built
    std::vector<engine::GameObject*> gems;
    engine::GameObject* menu = nullptr;
    engine::GameObject* gameOver = nullptr;
    engine::GameObject* pointer = nullptr;
    engine::GameObject* mask = nullptr;
    engine::GameObject* waitingScreen = nullptr;
    engine::GameObject* blackCover = nullptr;
    engine::GameObject* tutorial = nullptr;
    engine::GameObject* craft = nullptr;
    engine::DistanceFieldLabel* digit = nullptr;
    engine::DistanceFieldLabel* gemLabel = nullptr;
    engine::DistanceFieldLabel* menuScore = nullptr;
    engine::DistanceFieldLabel* menuBest = nullptr;
    engine::WorldTextLabel* score = nullptr;
    // Just one of these two is set, by the chosen mode; the other stays null.
    vr::GyroController* gyro = nullptr;
    services::HeadPoseTracker* tracker = nullptr;
    // Each Field makes its own white material, so a colour set by one test's launch does not reach
    // the next.
    std::shared_ptr<engine::Material> world = engine::Material::Make(engine::Color::White(), "World");
};

struct FieldOptions {
    int sdk = 1;
    bool skipLoading = false;
    bool pillars = false;  // two pillars in every cell (shapes only: nothing to hit)
    bool rings = false;    // a ring in every cell (a shape only)
    // Since 0 stands for no wall, a wall cannot be asked for at z 0 itself.
    float wallZ = 0.0f;    // a wall tagged "enemy" across the flight at this z; none at 0
    std::vector<float> gemsAtZ;  // gems (triggers tagged "gem") on the flight line
    // The lobby and the start differ in height and in z, so a test can tell whether the rig was
    // launched or sent back.
    engine::Vec3 lobby{0.0f, 60.0f, -60.0f};
    engine::Vec3 start{0.0f, 10.5f, -40.0f};
    float force = 1250.0f;  // 25 a second
};

// Columns run from -1 (left) to 1 (right) and rows from 0 upwards along the flight, so column 0,
// row 0 is at the world's origin.
inline engine::Vec3 Slot(int column, int row) {
    return {GSixGameController::kCellSize * static_cast<float>(column), 0.0f,
            GSixGameController::kCellSize * static_cast<float>(row)};
}

// Only builds and wires; it makes no step itself. A test that needs the scene started, with the
// rig settled in its lobby, has to step the harness first.
inline Field BuildField(testing_support::Harness& h, FieldOptions opt = {}) {
    Field a;
    h.LoadFixture([&](engine::Runtime& rt) {
        a.master = &rt.CreateObject("AllMaster").Add<core::AllMaster>();
        a.master->SDK = opt.sdk;
        a.master->SkipLoadingScreen = opt.skipLoading;

        auto hidden = [&](const char* name) {
            auto& o = rt.CreateObject(name);
            o.SetActive(false);
            return &o;
        };
        a.menu = hidden("Menu");
        a.gameOver = hidden("GameOver");
        a.pointer = hidden("Pointer");
        a.mask = hidden("Mask");
        a.blackCover = hidden("BlackCover");
        a.tutorial = hidden("Tutorial");
        // The one screen left showing, since the countdown has to take it away; those above start
        // hidden and have to be brought up.
        a.waitingScreen = &rt.CreateObject("WaitingScreen");
        auto label = [&](const char* name) { return &rt.CreateObject(name).Add<engine::DistanceFieldLabel>(); };
        a.digit = label("Digit");
        a.gemLabel = label("Gems");
        a.menuScore = label("MenuScore");
        a.menuBest = label("MenuBest");
        a.score = &rt.CreateObject("Score").Add<engine::WorldTextLabel>();

        auto& gcObject = rt.CreateObject("GameController");
        GSixGameController& gc = gcObject.Add<GSixGameController>();
        a.gc = &gc;
        // Pointers to the controller's own columns, so filling them below fills the controller.
        // The index is column + 1, which turns -1, 0, 1 into 0, 1, 2.
        GSixGameController::Column* columns[] = {&gc.LeftBlocks, &gc.MiddleBlocks, &gc.RightBlocks};
        for (int column = -1; column <= 1; ++column) {
            for (int row = 0; row < 3; ++row) {
                auto& cell = rt.CreateObject("Cell" + std::to_string(column + 1) + std::to_string(row));
                cell.transform().SetPosition(Slot(column, row));
                auto& c = cell.Add<GameSixCellController>();
                // The option is part of the loop's condition: without pillars the loop does not
                // run and the cell's list stays empty.
                for (int i = 0; opt.pillars && i < 2; ++i) {
                    auto& pillar = rt.CreateObject("Pillar" + std::to_string(i), &cell.transform());
                    pillar.transform().SetLocalScale({1.0f, 1.0f, 30.0f});
                    c.Pillers.push_back(&pillar.transform());
                }
                if (opt.rings) {
                    auto& ring = rt.CreateObject("Ring", &cell.transform());
                    ring.transform().SetLocalPosition({0.0f, 0.0f, 4.7f});
                    c.Ring = &ring.transform();
                }
                (*columns[column + 1])[static_cast<std::size_t>(row)] = &c;
                a.cells.push_back(&c);
            }
        }

        if (opt.wallZ != 0.0f) {
            auto& wall = rt.CreateObject("Wall");
            wall.SetTag("enemy");
            wall.transform().SetPosition({opt.start.x, opt.start.y, opt.wallZ});
            // Solid and 40 across, centred on the flight line, so the craft cannot miss it. It is
            // 1 deep, so its near face is half a unit before wallZ.
            wall.Add<engine::BoxCollider>().SetSize({40.0f, 40.0f, 1.0f});
        }
        for (float z : opt.gemsAtZ) {
            auto& gem = rt.CreateObject("Gem");
            gem.SetTag("gem");
            gem.transform().SetPosition({opt.start.x, opt.start.y, z});
            auto& zone = gem.Add<engine::BoxCollider>();
            zone.SetSize({4.0f, 4.0f, 1.0f});
            // A trigger reports the touch without stopping the body, so the craft flies through a
            // gem.
            zone.SetTrigger(true);
            a.gems.push_back(&gem);
        }

        auto& player = rt.CreateObject("Player");
        player.transform().SetPosition(opt.lobby);
        // Has to stay the first child created under the rig: tests reach the head as child 0.
        auto& head = rt.CreateObject("Head", &player.transform());
        auto& cam = rt.CreateObject("LeftEye", &head.transform()).Add<engine::Camera>();
        auto& right = rt.CreateObject("RightEye", &head.transform()).Add<engine::Camera>();
        if (opt.sdk == 1) a.gyro = &head.Add<vr::GyroController>();
        else a.tracker = &head.Add<services::HeadPoseTracker>();
        a.body = &player.Add<engine::Body>();
        // Without gravity the body keeps its height and its speed after the single push.
        a.body->SetUseGravity(false);
        // Contacts must not turn the rig; its banking comes from the player controller alone.
        a.body->SetLockRotation(true);
        player.Add<engine::BoxCollider>().SetSize({2.0f, 0.5f, 2.0f});
        a.craft = &rt.CreateObject("Craft", &player.transform());
        // A child of the craft, so it can bank further than the rig while the craft as a whole is
        // shown and hidden.
        auto& air = rt.CreateObject("AirCraft", &a.craft->transform());

        auto& pc = player.Add<GSixPlayerController>();
        a.pc = &pc;
        pc.VrCams = {&cam, &right};
        pc.GC = &gc;
        pc.SelfBody = a.body;
        pc.StartingPoint = opt.start;
        pc.Force = opt.force;
        // At 1 the tilt is the sideways step itself: a tilt of 0.5 asks for a step of 0.5.
        pc.TiltSpeed = 1.0f;
        pc.RotationSpeed = 1.0f;
        // With OriginDistance 0 a forward wrap takes off 100, so z 100.4 becomes 0.4. X_Limit 50
        // makes a sideways crossing 100 wide as well.
        pc.Limit = 100.0f;
        pc.OriginDistance = 0.0f;
        pc.X_Limit = 50.0f;
        pc.GYC = a.gyro;
        pc.TPD = a.tracker;
        pc.GemViewer = a.gemLabel;
        pc.WorldMat = a.world;
        pc.GameScoreView = a.score;
        pc.MenuScoreView = a.menuScore;
        pc.MenuHighScoreView = a.menuBest;
        pc.Craft = a.craft;
        pc.AirCraft = &air.transform();

        gc._mainCamera = &cam;
        gc.GYC = a.gyro;
        gc.Tutorial = a.tutorial;
        gc.Player = &player.transform();
        gc.Pointer = a.pointer;
        gc.Menu = a.menu;
        gc.GameOverMenu = a.gameOver;
        gc.WaitingScreen = a.waitingScreen;
        gc.Mask = a.mask;
        gc.BlackCover = a.blackCover;
        gc.StartTimerView = a.digit;
        // The same label the player controller has, so both controllers write the gem count to one
        // place.
        gc.GemViewer = a.gemLabel;
    });
    return a;
}

}  // namespace game_six_test
