/*
 * Turns and walks the rig along the view each frame and keeps the goal arrow up to date, while
 * trigger contacts move the goal on, count keys and pay out the chest. MissionIndex joins the two:
 * a gem contact advances it and the next frame's arrow reads it. Whether the chest was paid is
 * kept in the preferences under a dated key, so start-up and the contact handler both go through
 * ChestKey.
 */
#include "games/island/TarvoPlayerController.h"

#include <cassert>

#include "core/Keys.h"
#include "engine/anim/AnimationController.h"
#include "engine/audio/Audio.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Clock.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "games/island/IslandWalk.h"
#include "games/island/TarvoDiamond.h"
#include "vr/GMC.h"

namespace games::island {

// A new date gives a key with no flag stored yet, which makes the chest payable again without any
// reset.
std::string TarvoPlayerController::ChestKey(engine::Runtime& rt) {
    return engine::LocaleShortDate(rt.Now().date) + core::CHEST_SUFFIX;
}

void TarvoPlayerController::OnStart() {
    assert(!Missions.empty() && "the explorer rig needs at least one goal");
    InitializeVrCam();
    // Already paid today: the chest gets "opened" here, not the "open" sent at the moment of
    // payment.
    if (prefs().GetInt(ChestKey(runtime())) == core::kSetFlag) {
        if (auto* chest = Missions.back()->gameObject().Get<engine::AnimationController>()) chest->SetTrigger("opened");
    }
    if (!GetSoundSetting() && Audio_Listener) Audio_Listener->SetEnabled(false);
}

void TarvoPlayerController::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("gem")) {
        // With three goals the index runs 0, 1, 2, 0, so the lookup in OnFrame stays in range.
        MissionIndex += 1;
        if (MissionIndex == static_cast<int32_t>(Missions.size())) MissionIndex = 0;
        if (Indicator) Indicator->gameObject().SetActive(true);
        o.SetActive(false);
        *Keys += 1;
    } else if (o.CompareTag("chest")) {
        // Tested before paying, so later contacts on the same date add nothing.
        if (prefs().GetInt(ChestKey(runtime())) == core::kSetFlag) return;
        if (Gmc) Gmc->AddGem(kChestPay);
        if (auto* chest = o.Get<engine::AnimationController>()) chest->SetTrigger("open");
        // The date is taken afresh: a chest opened just after midnight belongs to the new day.
        prefs().SetInt(ChestKey(runtime()), core::kSetFlag);
        prefs().Save();
    } else if (o.CompareTag("Diamond")) {
        if (engine::GameObject* parent = o.parentObject()) {
            if (auto* diamond = parent->Get<TarvoDiamond>()) diamond->LootDiamond();
        }
    }
}

void TarvoPlayerController::OnFrame() {
    const engine::Transform& view = LookCam ? *LookCam : transform();
    FollowHeading(CamRotation, view);
    engine::Transform* goal = Missions[static_cast<std::size_t>(MissionIndex)];
    if (Indicator) {
        // The arrow hides at IndicatorGap or nearer. Walking away again doesn't bring it back:
        // only the next gem or AllowIndicator does.
        if (engine::Distance(transform().position(), goal->position()) > IndicatorGap) {
            Indicator->LookAt(*goal);
        } else if (Indicator->gameObject().IsActive()) {
            Indicator->gameObject().SetActive(false);
        }
    }
    WalkAlongView(characterController, view, AllowMove, Gravity, Speed, time().deltaTime);
}

void TarvoPlayerController::AllowIndicator() {
    if (Indicator) Indicator->gameObject().SetActive(true);
}

}  // namespace games::island
