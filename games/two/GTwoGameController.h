#pragma once
// The winding-path runner's controller: keeps the level reached, draws each level's step list,
// lays the path from a fixed pool of tiles and recycles the tile left behind to the front, runs
// the two countdowns, counts gems, completes levels and offers restart and resume after a fall.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/object/FifoRing.h"
#include "engine/runtime/Runtime.h"

namespace engine {
class Camera;
class GameObject;
class DistanceFieldLabel;
class WorldTextLabel;
}  // namespace engine

namespace vr {
class GyroController;
}  // namespace vr

namespace games::two {

class GTwoPlayerController;

// Step codes of a level design.
enum StepCode : int32_t {
    kFirst = 0,
    kLeft = 1,
    kRight = 2,
    kForward = 3,
    kLeftForward = 4,   // drawn, never laid
    kRightForward = 5,  // drawn, never laid
    kJump = 6,
};

// Children of a tile, by index.
enum TileChild : int {
    kEdges = 0,      // four edge pieces: -x, +x, back, front
    kJumpPad = 1,    // the "left_jumper" and "right_jumper" colliders
    kStartFinish = 2,  // child 0: the start-and-finish piece
    kPickups = 3,    // child 0: the gem, child 1: the end point
    kObstacleFirst = 4,  // 4 to 7: obstacle variants
};

class GTwoGameController : public engine::Behaviour {
public:
    static constexpr const char* GEMS = "G_2_GMS";
    static constexpr const char* LEVEL_KEY = "Wobrel_Level";

    // --- Scene references ------------------------------------------------------------------
    engine::Camera* _mainCamera = nullptr;
    GTwoPlayerController* PC = nullptr;
    engine::GameObject* Tutorial = nullptr;
    vr::GyroController* gyroController = nullptr;  // optional
    engine::GameObject* GameOverUI = nullptr;
    engine::GameObject* Hands = nullptr;
    engine::GameObject* WaitingScreen = nullptr;
    engine::GameObject* Mask = nullptr;
    engine::GameObject* BlackCover = nullptr;
    engine::WorldTextLabel* MessageViewer = nullptr;
    engine::DistanceFieldLabel* StartTimerView = nullptr;
    engine::DistanceFieldLabel* GemViewer = nullptr;
    engine::DistanceFieldLabel* fps = nullptr;
    engine::GameObject* UiPointer = nullptr;

    // --- The generator -----------------------------------------------------------------------
    int32_t Level = 0;
    int32_t MinLengthInLevel = 40;
    int32_t MinJumpRoadStartLevel = 3;
    int32_t MaxBrickCount = 12;
    std::array<engine::Template, 2> BrickTemplates;
    engine::FifoRing<engine::GameObject*> Bricks;  // the path laid, oldest tile first
    std::vector<engine::GameObject*> SpareBricks;  // made as the scene starts, switched off, not laid yet
    engine::Vec3 LastPosition{0.0f, 0.0f, 0.0f};
    std::vector<int32_t> LevelDesign;
    int32_t DesignPointer = 0;
    engine::Quat ZeroRotation = engine::Quat::Identity();
    int32_t GemPointer = 0;
    engine::GameObject* temp = nullptr;
    int32_t CloseCounter = 0;
    std::vector<int32_t> Knife;

    // --- Flow ----------------------------------------------------------------------------------
    bool ShowStartTimer = false;
    float StartTimer = 5.0f;
    int32_t Gems = 420;
    bool _isGameOver = false;
    bool IsLoading = true;
    bool ResumeRequest = false;

    // --- Operations ----------------------------------------------------------------------------
    bool IsGameOver() const { return _isGameOver; }
    void GameOver();
    void UpdateGem();
    void CutGems(int32_t gems);
    void EndPointReached();
    void StartNextLevel();
    void RestartLevel();
    void ResumeLevel();
    void StopTutorial();
    void GoHomeScene();
    void GoHomeButton();
    void ExitVR();

    // Draws the step list of `level` and lays the first MaxBrickCount tiles.
    void DesignLevel(int32_t level);
    // The path moves on by one tile (the player left one behind).
    void ContinueLevel();

    // The two halves of DesignLevel, apart so the path of a given step list can be laid.
    void DrawDesign(int32_t level);
    void LayFirstTiles();

    // Design length of the current level design.
    int32_t designLength() const { return static_cast<int32_t>(LevelDesign.size()); }
    // Where tile `index` of the current design lies (the walk of ResumeLevel, without height).
    engine::Vec3 TilePosition(int32_t index) const;

    void OnWake() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void StartLevel();
    void EnterVR();
    void StopXR();

    void LayAndDress(engine::GameObject& tile, int32_t k);
    void Finish(engine::GameObject& tile, int32_t k);
    void ShowMessage(std::string_view ending);
    void ShowGems();

    int32_t c = 0;
    float f = 0.0f;
};

}  // namespace games::two
