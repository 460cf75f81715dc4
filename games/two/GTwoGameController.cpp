/*
 * Builds and runs the levels of the path runner. StartLevel draws a list of step codes, lays the
 * first tiles from it and starts a countdown that OnFrame plays out before releasing the player.
 * From then on the player calls back: ContinueLevel moves the oldest tile to the front, UpdateGem
 * counts a gem, GameOver and EndPointReached end the run. DesignPointer is the index of the newest
 * step handled and CloseCounter the number of tiles left behind; laying and resuming depend on the
 * two staying in step with the tile ring.
 */
#include "games/two/GTwoGameController.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/Gems.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/text/Labels.h"
#include "games/two/GTwoPlayerController.h"
#include "games/two/GTwoTiles.h"
#include "vr/GyroController.h"
#include "vr/Sdk.h"
#include "vr/XrSteps.h"

namespace games::two {

namespace {

engine::GameObject* ChildOf(engine::GameObject& o, int i) { return o.Child(i); }

engine::GameObject* Edge(engine::GameObject& tile, int i) { return ChildOf(*ChildOf(tile, kEdges), i); }
engine::GameObject* Pad(engine::GameObject& tile) { return ChildOf(tile, kJumpPad); }
engine::GameObject* StartFinish(engine::GameObject& tile) { return ChildOf(*ChildOf(tile, kStartFinish), 0); }
engine::GameObject* Gem(engine::GameObject& tile) { return ChildOf(*ChildOf(tile, kPickups), 0); }
engine::GameObject* EndMark(engine::GameObject& tile) { return ChildOf(*ChildOf(tile, kPickups), 1); }

void SetEdges(engine::GameObject& tile, bool e0, bool e1, bool e2, bool e3) {
    Show(Edge(tile, 0), e0);
    Show(Edge(tile, 1), e1);
    Show(Edge(tile, 2), e2);
    Show(Edge(tile, 3), e3);
}

// These offsets must agree with TilePosition, which walks the same codes to find a tile again. A
// jump covers 4 units where a plain step covers 2, which leaves a gap of one tile.
engine::Vec3 OffsetOf(int32_t code) {
    switch (code) {
        case kLeft: return {-2.0f, 0.0f, 0.0f};
        case kRight: return {2.0f, 0.0f, 0.0f};
        case kForward: return {0.0f, 0.0f, 2.0f};
        case kJump: return {0.0f, 0.0f, 4.0f};
        default: return {};
    }
}

}  // namespace

// --- Scene start and the countdown ------------------------------------------------------------

// The path's tiles are all made now, switched off: laying the path makes nothing.
void GTwoGameController::OnWake() {
    if (!BrickTemplates[0]) return;
    SpareBricks.reserve(static_cast<std::size_t>(std::max(MaxBrickCount, 0)));
    Bricks.Reset(MaxBrickCount);
    // The longest design the next levels need, so drawing one allocates nothing.
    LevelDesign.reserve(static_cast<std::size_t>(MinLengthInLevel + 5 * (prefs().GetInt(LEVEL_KEY) + 100)));
    // The spares come from the first template; LayFirstTiles dresses them as one of the two looks
    // when it takes them.
    while (static_cast<int32_t>(SpareBricks.size()) < MaxBrickCount)
        SpareBricks.push_back(&engine::Physics::CreateSpare(runtime(), BrickTemplates[0], {}, ZeroRotation));
}

void GTwoGameController::OnStart() {
    Level = prefs().GetInt(LEVEL_KEY);
    Gems = prefs().GetInt(GEMS);
    // The stored count starts at 420, which ShowGems displays as 0. A stored 0 is therefore read
    // as a count not set up yet.
    if (Gems == 0) {
        prefs().SetInt(GEMS, 420);
        prefs().Save();
        Gems = 420;
    }
    ShowGems();
    Bricks.Clear();
    StartLevel();
}

void GTwoGameController::StartLevel() {
    Show(Hands, true);
    Show(GameOverUI, false);
    if (PC) PC->ResetPlayer();
    _isGameOver = false;
    CloseCounter = 0;
    // Must be drawn before DesignLevel, because Finish compares it with the tile index while
    // laying. The upper end of Range is exclusive, so with 12 tiles the gem lands on tile 5 to 11,
    // within the first batch.
    GemPointer = random().Range(5, MaxBrickCount);
    DesignLevel(Level);
    ShowStartTimer = true;
    StartTimer = 5.0f;
    ShowMessage("\n5");
}

void GTwoGameController::ShowMessage(std::string_view ending) {
    if (!MessageViewer) return;
    MessageViewer->gameObject().SetActive(true);
    char text[64];  // made in place: the message shows in play
    const int n = std::snprintf(text, sizeof text, "LEVEL %d%.*s", Level, static_cast<int>(ending.size()), ending.data());
    // snprintf returns the length the full text would have had, so it is clamped to the 63
    // characters the buffer can hold.
    MessageViewer->SetText(std::string_view(text, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof text} - 1))));
}

void GTwoGameController::ShowGems() {
    if (GemViewer) GemViewer->SetText(std::to_string(Gems - 420));
}

void GTwoGameController::OnFrame() {
    const int32_t sdk = vr::CurrentSdk();
    if (input().GetKey(engine::Key::Escape)) GoHomeScene();

    if (sdk == 0) vr::HandleViewer(*this, _mainCamera);

    vr::CountFrames(c, f, time().deltaTime, fps);

    // Below this point is countdown work; once the player is running, the frame ends here.
    if (!ShowStartTimer) return;

    if (vr::SkipLoadingScreen()) {
        Show(WaitingScreen, false);
        IsLoading = false;
        if (sdk != 0) {
            if (gyroController) gyroController->ResetGyro();
            Show(Mask, true);
        }
    }

    // A digit stands for one second: from 5 down to just above 4 shows 5, and so on. The timer
    // runs on below zero for the closing steps.
    StartTimer -= time().deltaTime;
    const float t = StartTimer;
    auto digit = [&](const char* d, const char* ending) {
        if (StartTimerView) StartTimerView->SetText(d);
        if (MessageViewer) MessageViewer->SetText("LEVEL " + std::to_string(Level) + ending);
    };
    if (t > 4.0f) {
        digit("5", "\n 5");
    } else if (t > 3.0f) {
        digit("4", "\n4");
    } else if (t > 2.0f) {
        digit("3", "\n3");
    } else if (t > 1.0f) {
        digit("2", "\n2");
    } else if (t > 0.0f) {
        digit("1", "\n1");
        Show(BlackCover, true);
        // The view is re-centred during the last second, so the run starts facing the path. After
        // a resume the player's current heading is kept.
        if (!ResumeRequest && gyroController) gyroController->ResetGyro();
    } else if (t > -0.3f) {
        digit("0", "\n0");
        Show(WaitingScreen, false);
        if (sdk == 1) Show(Mask, true);
        ResumeRequest = false;
        if (sdk == 0) EnterVR();
    } else if (IsLoading) {
        // The first countdown after loading is followed by a second one of 5 seconds with the
        // tutorial shown. Later countdowns find IsLoading false and go straight to the start.
        IsLoading = false;
        StartTimer = 5.0f;
        Show(Tutorial, true);
    } else {
        ShowStartTimer = false;
        if (MessageViewer) MessageViewer->gameObject().SetActive(false);
        if (PC) PC->StartPlayer();
        Show(Tutorial, false);
    }
}

// --- Gems, levels, the end of a run ---------------------------------------------------------------

void GTwoGameController::GameOver() {
    _isGameOver = true;
    Show(Hands, false);
    Show(GameOverUI, true);
}

void GTwoGameController::UpdateGem() {
    Gems = core::AddGems(Gems, 1);
    prefs().SetInt(GEMS, Gems);
    // DesignPointer is the last tile laid, so the next gem goes on a tile still to come. With 65
    // steps and the pointer at 20, 45 remain and the gem falls on tile 21 to 31. Near the end no
    // new one is drawn, and the old index is already behind.
    if (designLength() - DesignPointer > MaxBrickCount)
        GemPointer = random().Range(DesignPointer + 1, DesignPointer + MaxBrickCount);
    prefs().Save();
    ShowGems();
}

void GTwoGameController::CutGems(int32_t gems) {
    // Widened before the sign change, since negating the lowest 32-bit value would overflow.
    Gems = core::AddGems(Gems, -int64_t{gems});
    prefs().SetInt(GEMS, Gems);
    prefs().Save();
    ShowGems();
}

void GTwoGameController::EndPointReached() {
    Show(Hands, false);
    ShowMessage("\n\nLEVEL COMPLETES");
    // The completed message stays up for 6 seconds before the next level is laid.
    CallLater(&GTwoGameController::StartNextLevel, 6.0f);
}

void GTwoGameController::StartNextLevel() {
    Level += 1;
    // Saved before the level starts, so leaving during it still resumes at this level.
    prefs().SetInt(LEVEL_KEY, Level);
    prefs().Save();
    StartLevel();
}

void GTwoGameController::RestartLevel() {
    Show(Tutorial, true);
    Show(UiPointer, false);
    StartLevel();
}

engine::Vec3 GTwoGameController::TilePosition(int32_t index) const {
    float x = 0.0f, z = 0.0f;
    // Tile 0 lies at the origin, so the walk starts with step 1. For the codes 0, 3, 3, 3, 1,
    // index 4 gives x = -2 and z = 6. An index past the end stops at the last tile.
    for (int32_t i = 1; i <= index && i < designLength(); ++i) {
        switch (LevelDesign[static_cast<std::size_t>(i)]) {
            case kLeft: x -= 2.0f; break;
            case kRight: x += 2.0f; break;
            case kForward: z += 2.0f; break;
            case kJump: z += 4.0f; break;
            default: break;
        }
    }
    return {x, 0.0f, z};
}

void GTwoGameController::ResumeLevel() {
    // 425 is the 420 base plus the price of 5, so the displayed count cannot drop below 0 here.
    if (Gems < 425) return;
    CutGems(5);
    Show(UiPointer, false);
    ResumeRequest = true;
    // The count of tiles left behind is also the index of the tile the player was on: after
    // leaving tile 0 it is 1.
    const engine::Vec3 tile = TilePosition(CloseCounter);
    if (PC) PC->PlaceAt({tile.x, 4.0f, tile.z});
    Show(Hands, true);
    Show(GameOverUI, false);
    _isGameOver = false;
    if (PC) PC->StopPlayer();
    ShowStartTimer = true;
    StartTimer = 5.0f;
    ShowMessage("\n5");
    // The fall froze the body. Thawing it now lets it drop onto the tile during the countdown,
    // while StopPlayer has walking switched off.
    if (PC) PC->ResumePlayer();
}

void GTwoGameController::StopTutorial() { Show(Tutorial, false); }

// --- Leaving and the viewer -----------------------------------------------------------------------

void GTwoGameController::GoHomeScene() {
    if (vr::CurrentSdk() == 0) StopXR();
    runtime().screen().SetOrientation(engine::Orientation::Portrait);
    runtime().LoadScene("Home");
}

void GTwoGameController::GoHomeButton() {
    runtime().LoadScene(vr::CurrentSdk() != 0 ? "Lobby" : "LobbyCB");
}

void GTwoGameController::ExitVR() { StopXR(); }

void GTwoGameController::EnterVR() { vr::EnterVR(*this); }

void GTwoGameController::StopXR() { vr::StopXR(runtime(), _mainCamera); }

// --- The generator ----------------------------------------------------------------------------------

void GTwoGameController::DesignLevel(int32_t level) {
    DrawDesign(level);
    LayFirstTiles();
}

void GTwoGameController::DrawDesign(int32_t level) {
    // Five steps more for each level: with the default 40, level 5 has 65.
    const int32_t L = MinLengthInLevel + 5 * level;
    LevelDesign.assign(static_cast<std::size_t>(L), 0);
    DesignPointer = 0;

    // The smaller the divisor, the more obstacles. At level 5 it is 15 to 19, giving 3 or 4
    // obstacles on 65 steps; from level 18 it can be as low as 2. Positions may repeat, which just
    // means fewer obstacles.
    const int32_t lower = std::clamp(20 - level, 2, 20);
    const int32_t d = random().Range(lower, 20);
    Knife.assign(static_cast<std::size_t>(L / d), 0);
    for (auto& k : Knife) k = random().Range(1, L - 1);

    auto& e = LevelDesign;
    e[0] = kFirst;
    // The fixed opening gives the loop two earlier steps to look at and starts the path straight.
    // The closing jump matches the 4 units by which ContinueLevel places the end tile.
    e[1] = e[2] = e[3] = kForward;
    e[static_cast<std::size_t>(L - 1)] = kJump;

    // The upper bound is exclusive, so code 6, the jump, can be drawn only when top is 7.
    const int32_t top = level >= MinJumpRoadStartLevel ? 7 : 6;
    for (int32_t n = 4; n <= L - 2; ++n) {
        const int32_t p = e[static_cast<std::size_t>(n - 1)];
        const int32_t q = e[static_cast<std::size_t>(n - 2)];
        int32_t v;
        // A free turn to either side needs a forward step with no turn just before it. Otherwise
        // the draw starts at 3, which leaves out the plain turns.
        if (p == kForward && q != kLeft && q != kRight) {
            v = random().Range(1, top);
        } else {
            v = random().Range(3, top);
            // A step to the opposite side would lead back onto the tile just left, so it is
            // changed to the same side.
            if (p == kRight && v == kLeftForward) v = kRightForward;
            else if (p == kLeft && v == kRightForward) v = kLeftForward;
        }
        if (v == kJump) {
            // Most drawn jumps are turned back into plain steps: jumps stay rare.
            if (random().Range(1, 100) >= 21) v = random().Range(3, top - 1);
        }
        // The two drawn-only codes are settled here. Code 4 after a left step becomes another
        // left; after forward, forward it becomes a left turn; after left, forward it becomes
        // forward. A change of side thus has at least two advancing steps in between, and the path
        // does not fold onto itself.
        if (v == kLeftForward) v = (p == kLeft || (p == kForward && q == kForward)) ? kLeft : kForward;
        if (v == kRightForward) v = (p == kRight || (p == kForward && q == kForward)) ? kRight : kForward;
        e[static_cast<std::size_t>(n)] = v;
    }
}

void GTwoGameController::LayFirstTiles() {
    for (int32_t j = 0; j < MaxBrickCount; ++j) {
        DesignPointer = j;
        const int32_t v = random().Range(0, 2);
        engine::GameObject* tile;
        // The first level empties the spares into the ring. On later levels the ring is already
        // full, so its oldest tile is taken and pushed back, and the number of tiles stays the
        // same.
        if (static_cast<int32_t>(Bricks.size()) < MaxBrickCount && !SpareBricks.empty()) {
            tile = SpareBricks.front();
            SpareBricks.erase(SpareBricks.begin());
            DressBrick(*tile, v);
        } else if (static_cast<int32_t>(Bricks.size()) < MaxBrickCount) {
            tile = &runtime().Create(BrickTemplates[static_cast<std::size_t>(v)], {}, ZeroRotation);
        } else {
            tile = Bricks.PopFront();
        }
        temp = tile;
        // Needed for reused tiles too: ContinueLevel switches tiles off once the path has ended.
        tile->SetActive(true);
        if (j == 0) {
            tile->transform().SetPositionAndRotation({0.0f, 0.0f, 0.0f}, ZeroRotation);
            Bricks.PushBack(tile);
            // LayAndDress adds its offset to this, so it must be back at the origin before tile 1
            // is laid.
            LastPosition = {0.0f, 0.0f, 0.0f};
            SetEdges(*tile, true, true, true, false);
            Show(StartFinish(*tile), true);
            Show(Pad(*tile), false);
            Show(EndMark(*tile), false);
        } else {
            LayAndDress(*tile, j);
        }
        Finish(*tile, j);
    }
}

// Reads the steps before and after k, so k must lie between 1 and the design length minus 2. The
// neighbours decide which sides get an edge.
void GTwoGameController::LayAndDress(engine::GameObject& tile, int32_t k) {
    const auto at = [this](int32_t i) { return LevelDesign[static_cast<std::size_t>(i)]; };
    const int32_t cur = at(k), p = at(k - 1), n = at(k + 1);
    LastPosition = LastPosition + OffsetOf(cur);
    tile.transform().SetPositionAndRotation(LastPosition, ZeroRotation);
    Bricks.PushBack(&tile);
    Show(Pad(tile), false);

    bool e0 = false, e1 = false, e2 = false, e3 = false, pad = false;
    switch (cur) {
        case kLeft:
        case kRight: {
            // The side being moved towards is closed unless the path goes on that way. For left,
            // left, forward the middle tile gets its left and back edges and an open front, making
            // a corner.
            const bool left = cur == kLeft;
            (left ? e0 : e1) = n != cur;
            e2 = p == cur;
            if (n == kJump) e3 = pad = true;
            else e3 = !(n == kForward || p != cur);
            break;
        }
        case kForward:
            // A side stays open next to a turn: the left one after a right step or before a left
            // step, the right one the other way round.
            e0 = !(p == kRight || n == kLeft);
            e1 = !(p == kLeft || n == kRight);
            if (n == kLeft || n == kRight) e3 = true;
            else if (n == kJump) e3 = pad = true;
            break;
        case kJump:
            // A tile reached by a jump stands alone behind the gap, so both sides and the back are
            // closed.
            e0 = e1 = e2 = true;
            if (n == kJump) e3 = pad = true;
            break;
        default: break;
    }
    SetEdges(tile, e0, e1, e2, e3);
    if (pad) Show(Pad(tile), true);
    Show(StartFinish(tile), false);
    Show(EndMark(tile), false);
}

void GTwoGameController::Finish(engine::GameObject& tile, int32_t k) {
    // A recycled tile may still show the obstacle of its last place.
    for (int i = kObstacleFirst; i < kObstacleFirst + 4; ++i) Show(ChildOf(tile, i), false);
    if (k == GemPointer) {
        Show(Gem(tile), true);
        // A gem tile gets no obstacle, even when its index is also in Knife.
        return;
    }
    Show(Gem(tile), false);
    if (std::find(Knife.begin(), Knife.end(), k) != Knife.end()) {
        // The exclusive bound unlocks variants by level: child 4 up to level 5, 4 or 5 up to level
        // 10, 4 to 6 up to level 20, then 4 to 7.
        const int32_t m = Level <= 5 ? 5 : Level <= 10 ? 6 : Level <= 20 ? 7 : 8;
        Show(ChildOf(tile, random().Range(4, m)), true);
    }
}

void GTwoGameController::ContinueLevel() {
    CloseCounter += 1;
    const int32_t k = DesignPointer + 1;
    DesignPointer = k;
    const int32_t L = designLength();
    if (Bricks.empty()) return;
    engine::GameObject* tile = Bricks.PopFront();
    temp = tile;
    // With 65 steps, indices up to 63 are dressed by their neighbours. Index 64 is the end tile,
    // handled apart because it has no next step to read.
    if (k < L - 1) {
        tile->SetActive(true);
        LayAndDress(*tile, k);
        Finish(*tile, k);
    } else if (k == L - 1) {
        LastPosition = LastPosition + engine::Vec3{0.0f, 0.0f, 4.0f};
        tile->SetActive(true);
        tile->transform().SetPositionAndRotation(LastPosition, ZeroRotation);
        Bricks.PushBack(tile);
        SetEdges(*tile, true, true, true, false);
        Show(StartFinish(*tile), true);
        Show(Pad(*tile), false);
        Show(EndMark(*tile), true);
        Finish(*tile, k);
    } else {
        // Past the end the tile is hidden but goes back into the ring, so the next level finds the
        // full set.
        tile->SetActive(false);
        Bricks.PushBack(tile);
    }
}

}  // namespace games::two
