/*
 * Carries the player round the viewpoints. GFiveGameController calls StartGame after its
 * countdown; from then on OnFrame adds up the time spent standing at a viewpoint and, after
 * ViewTime, draws the next.
 */
#include "games/five/GFivePlayerController.h"

#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/object/Transform.h"
#include "engine/platform/Random.h"
#include "engine/runtime/Runtime.h"
#include "games/five/GFiveGameController.h"
#include "vr/Sdk.h"

namespace games::five {

void GFivePlayerController::OnStart() { InitializeVrCam(); }

void GFivePlayerController::GoToAnyPoint() {
    if (!agent || Points.empty()) return;
    engine::Transform* point = Points[static_cast<std::size_t>(random().Range(0, static_cast<int32_t>(Points.size())))];
    if (point) agent->SetDestination(point->position());
}

void GFivePlayerController::StartGame() {
    GoToAnyPoint();
    // Until this is set OnFrame times nothing; otherwise an agent idle during the countdown could
    // pass for one that has arrived.
    GameRunning = true;
}

void GFivePlayerController::OnFrame() {
    if (input().GetKey(engine::Key::Escape) && vr::CurrentSdk() == 1 && GC) GC->ExitGame();
    // Arrived: the agent stands on the viewpoint (no stopping distance, so exactly 0 left).
    if (GameRunning && agent && agent->remainingDistance() == 0.0f) {
        viewTimer += time().deltaTime;
        if (viewTimer >= ViewTime) {
            // Cleared before the next leg, so the next stop starts its count from zero.
            viewTimer = 0.0f;
            GoToAnyPoint();
        }
    }
}

}  // namespace games::five
