/*
 * Turns tilt into sideways movement, and trigger hits into score, effects and the end of a game.
 * The tag of the object hit picks the branch. SetCommand opens each game, and tilt does nothing
 * until it has been called with true. GameOver leaves Score untouched, so a later SetCommand with
 * resume true carries on from it.
 */
#include "games/three/GThreePlayerController.h"

#include <algorithm>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "games/three/PulvaneSpawner.h"
#include "vr/GMC.h"
#include "vr/Sdk.h"

namespace games::three {

namespace {

// Burst colours: elements of BlastMats.
constexpr std::size_t kRedBlast = 0, kBlueBlast = 1, kBlackBlast = 2;

// A null source, an index past the list or an empty slot plays nothing.
void Play(engine::AudioSource* source, const std::vector<std::shared_ptr<const engine::AudioClip>>& clips,
          std::size_t i) {
    if (source && i < clips.size() && clips[i]) source->PlayOneShot(clips[i]);
}

}  // namespace

void GThreePlayerController::OnStart() {
    InitializeVrCam();
    HighScore = prefs().GetInt(HIGH_SCORE);
    IsSound = GetSoundSetting();
}

void GThreePlayerController::OnFrame() {
    if (input().GetKey(engine::Key::Escape) && vr::CurrentSdk() == 1 && Gmc) Gmc->GoHomeScene();
    if (!MoveCommand) return;
    engine::Vec3 p = transform().position();
    // Tilt 0.5 at Speed 5 over 0.02 s adds 0.05 to x. The clamp needs MoveRange.x to be no greater
    // than MoveRange.y.
    p.x = std::clamp(p.x + input().acceleration().x * Speed * time().deltaTime, MoveRange.x, MoveRange.y);
    transform().SetPosition(p);
}

void GThreePlayerController::SetCommand(bool command, bool resume) {
    MoveCommand = command;
    Show(Pointer, false);
    Show(PointViewer, false);
    if (!resume) Score = 0;
    ShowScore();
    // GameOver switches this object off, so each start has to switch it back on.
    if (Spawner) Spawner->gameObject().SetActive(true);
}

void GThreePlayerController::ScoreDown(int32_t down_ammount) {
    // With Score 3 and a penalty of 5, -2 becomes 0.
    Score = std::max(Score - down_ammount, 0);
    ShowScore();
}

void GThreePlayerController::ShowScore() {
    const std::string text = std::to_string(Score);
    for (engine::DistanceFieldLabel* view : ScoreViews)
        if (view) view->SetText(text);
}

void GThreePlayerController::OnTriggerEntered(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("red")) {
        Smash(o, kRedBlast);
    } else if (o.CompareTag("blue")) {
        Smash(o, kBlueBlast);
    } else if (o.CompareTag("enemy")) {
        GameOver(o);
    } else if (o.CompareTag("gem")) {
        if (Gmc) Gmc->UpdateGem();
        if (IsSound && GemSoundSource) GemSoundSource->Play();
    }
}

void GThreePlayerController::Burst(const engine::GameObject& box, std::size_t colour) {
    if (!BlastEffect) return;
    // The burst goes off where the box was, not where the effect last stood.
    BlastEffect->transform().SetPosition(box.transform().position());
    // An index past BlastMats keeps the previous material, and the burst still goes off.
    if (colour < BlastMats.size()) BlastEffect->material = BlastMats[colour];
    BlastEffect->Emit(5);
}

void GThreePlayerController::Smash(engine::GameObject& box, std::size_t colour) {
    Burst(box, colour);
    Score += 1;
    ShowScore();
    box.SetActive(false);
    if (Plus) Plus->Emit(1);
    if (IsSound) Play(SliceSoundSource, SoundClips, 0);
}

void GThreePlayerController::GameOver(const engine::GameObject& box) {
    if (IsSound) Play(SliceSoundSource, SoundClips, 1);
    Burst(box, kBlackBlast);
    if (Spawner) Spawner->Reset();
    // An equal score writes nothing. This comes before the labels are filled, so a new best shows
    // in the menu at once.
    if (Score > HighScore) {
        HighScore = Score;
        prefs().SetInt(HIGH_SCORE, HighScore);  // made durable by the next flush or an orderly exit
    }
    Show(GameOverMenu, true);
    if (GameOverScore) GameOverScore->SetText(std::to_string(Score));
    if (GameOverHighScore) GameOverHighScore->SetText(std::to_string(HighScore));
    Show(Pointer, true);
    Show(PointViewer, true);
    // Reset leaves AllowSpawm as it was; switching the object off is what stops new boxes from
    // going out behind the menu.
    if (Spawner) Spawner->gameObject().SetActive(false);
}

}  // namespace games::three
