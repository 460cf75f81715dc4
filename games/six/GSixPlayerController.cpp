/*
 * Flies the craft between two calls: StartGame puts the rig at the start and pushes it once, and
 * Crash brings it back to where OnStart found it. In between, the physics step steers and banks,
 * while the frame step wraps the position and adds to the score. GameRunning gates steering,
 * scoring and crashing. A wrap moves the rig first and then has the controller shift the cells by
 * the same amount, so the two must stay in step.
 */
#include "games/six/GSixPlayerController.h"

#include <cmath>
#include <string>

#include "core/Gems.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Random.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/Labels.h"
#include "engine/time/Time.h"
#include "games/six/GSixGameController.h"
#include "services/viewer/HeadPose.h"
#include "vr/GyroController.h"
#include "vr/Sdk.h"

namespace games::six {

using engine::Quat;
using engine::Vec3;

void GSixPlayerController::OnStart() {
    InitializeVrCam();
    LobbyPosition = transform().position();
    HighScore = prefs().GetInt(HIGH_SCORE);
    IsSound = GetSoundSetting();
    gems = core::StoredGems(prefs());  // a store the hub never opened: 0 gems, not -420
    ShowGems();
}

void GSixPlayerController::ShowGems() {
    if (GemViewer) GemViewer->SetText(std::to_string(gems - 420));
}

void GSixPlayerController::ShowScore() {
    const auto shown = static_cast<int32_t>(Score);  // truncated towards zero
    // shownScore_ starts at -1, so the first 0 is written; after that the label is touched when
    // the whole number changes, not on every frame.
    if (shown == shownScore_) return;
    shownScore_ = shown;
    if (GameScoreView) GameScoreView->SetText(std::to_string(shown));
}

void GSixPlayerController::PlaySound(std::size_t index) {
    if (!IsSound || !OtherSoundSource || index >= OtherSounds.size() || !OtherSounds[index]) return;
    OtherSoundSource->PlayOneShot(OtherSounds[index]);
}

void GSixPlayerController::StartGame(bool resume) {
    // The flight looks straight ahead: the view is the craft's.
    if (vr::CurrentSdk() == 1) {
        if (GYC) GYC->SetEnabled(false);
    } else if (TPD) {
        TPD->SetEnabled(false);
        TPD->transform().SetRotation(Quat::Identity());
    }
    transform().SetPosition(StartingPoint);
    // The push adds to whatever velocity the body already has. Crash zeroes it, or a continued
    // flight would start faster than the first.
    if (SelfBody) SelfBody->AddForce(Vec3::Forward() * Force);
    if (Craft) Craft->SetActive(true);
    GameRunning = true;
    if (engine::Transform* view = transform().Child(0)) view->SetRotation(Quat::Identity());

    if (!resume) {
        Score = 0.0f;
        ShowScore();
        WorldColor.a = 1.0f;
        engine::Random& dice = random();
        const int32_t a = dice.Range(0, 3);
        int32_t b = dice.Range(0, 3);
        // Moves b off a, so the three indices differ and add up to 3, which makes 3 - a - b the
        // one left. With a and b both 1, b becomes 2 and the third is 0. One channel gets 117, one
        // 202, and the last a value between them.
        if (b == a) b = a < 2 ? a + 1 : 0;
        float channels[3];
        channels[a] = 117.0f / 255.0f;
        channels[b] = 202.0f / 255.0f;
        channels[3 - a - b] = dice.Range(117.0f, 202.0f) / 255.0f;
        WorldColor = engine::Color(channels[0], channels[1], channels[2], 1.0f);
        if (WorldMat) WorldMat->color = WorldColor;
    }

    if (IsSound && MusicSource && !Musics.empty()) {
        MusicSource->clip = Musics[static_cast<std::size_t>(random().Range(0, static_cast<int32_t>(Musics.size())))];
        MusicSource->Play();
    }
}

void GSixPlayerController::OnPhysicsStep() {
    if (!GameRunning) return;
    const float a = input().acceleration().x;
    const Vec3 position = transform().position();
    const Vec3 target = position + Vec3::Right() * (TiltSpeed * a);
    // Covers about 0.8 of the way each step: a tilt of 0.5 at TiltSpeed 1 moves the craft about
    // 0.4 sideways. There is no time factor, so the speed depends on the physics step's length.
    transform().SetPosition(engine::Slerp(position, target, 0.8f));
    // The plane banks harder than the rig: at RotationSpeed 0.5 a tilt of 0.5 gives -45 degrees
    // here and -12.5 below. A full tilt would give -90 and is held at -65.
    if (AirCraft) AirCraft->SetRotation(Quat::Euler(0.0f, 0.0f, engine::Clamp(RotationSpeed * (a * -180.0f), -65.0f, 65.0f)));
    transform().SetRotation(Quat::Euler(0.0f, 0.0f, engine::Clamp(RotationSpeed * (a * -50.0f), -35.0f, 35.0f)));
}

void GSixPlayerController::OnFrame() {
    if (input().GetKey(engine::Key::Escape) && vr::CurrentSdk() == 1 && GC) GC->GoHomeScene();

    const Vec3 p = transform().position();
    if (p.z > Limit) {
        // The overshoot is carried over so the flight stays smooth: with Limit 100 and
        // OriginDistance 0, z 103 becomes 3.
        transform().SetPosition({p.x, 10.5f, OriginDistance + (p.z - Limit)});
        if (GC) GC->ReArrangeStage(0);
    } else if (std::fabs(p.x) > X_Limit) {
        // One wrap is made per frame, so a corner crossed both ways finishes on the next. Going
        // right, x 52 becomes -48, and that negative result selects 1, the right column; -52
        // becomes 48 and selects -1.
        const float x = p.x - GSixGameController::kCellSize * (p.x > 0.0f ? 1.0f : -1.0f);
        transform().SetPosition({x, p.y, p.z});
        if (GC) GC->ReArrangeStage(x < 0.0f ? 1 : -1);
    }

    if (GameRunning) {
        Score += 10.0f * time().deltaTime;
        ShowScore();
    }
}

void GSixPlayerController::OnContact(const engine::Contact& contact) {
    if (!GameRunning || !contact.other || !contact.other->gameObject().CompareTag("enemy")) return;
    Crash();
}

void GSixPlayerController::Crash() {
    // Cleared first, so a further contact with a pillar is ignored by OnContact and the crash is
    // not counted twice.
    GameRunning = false;
    if (SelfBody) SelfBody->SetVelocityZero();
    if (Craft) Craft->SetActive(false);
    if (Blast) Blast->Emit(20);

    transform().SetPositionAndRotation(LobbyPosition, Quat::Identity());

    const auto score = static_cast<int32_t>(Score);
    if (MenuScoreView) MenuScoreView->SetText(std::to_string(score));
    if (HighScore < score) {
        HighScore = score;
        // The Save further down covers this value together with the gems.
        prefs().SetInt(HIGH_SCORE, HighScore);
    }
    if (MenuHighScoreView) MenuHighScoreView->SetText(std::to_string(HighScore));

    if (GC) GC->GameOver();

    if (vr::CurrentSdk() == 1) {
        if (GYC) {
            GYC->SetEnabled(true);
            GYC->ResetGyro();
        }
    } else if (TPD) {
        TPD->SetEnabled(true);
    }
    if (engine::Transform* view = transform().Child(0)) view->SetRotation(Quat::Identity());

    prefs().SetInt(GEMS, gems);
    prefs().Save();

    if (IsSound) {
        if (MusicSource) MusicSource->Stop();
        PlaySound(0);
    }
}

void GSixPlayerController::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (!o.CompareTag("gem")) return;
    Score += 100.0f;
    // A hidden ring cannot be collected again until ResetCell draws it anew. The 100 points reach
    // the label through the next running OnFrame.
    o.SetActive(false);
    if (BonusAnim) BonusAnim->Play();
    // Stored at once, as every gem is: a flight left by the back key or the lobby keeps it.
    gems = core::AddGems(gems, 1);
    prefs().SetInt(GEMS, gems);
    prefs().Save();
    ShowGems();
    PlaySound(1);
}

}  // namespace games::six
