#pragma once
// The viewer runtime on this machine. It really draws: while its subsystems run, the renderer
// shows the scene as two eye views through the chosen profile's lens distortion, with the
// centre line for seating the phone and the close and settings buttons; the head follows the
// device attitude (the desktop front end makes one from the mouse and arrow keys).
//
// No camera can read a viewer's code here, so a scan opens a small picker of the profiles in
// assets/viewers, where the player can also adjust the eye separation. The choice is kept in
// the preference store ("viewer_profile", "viewer_eye_separation"). On a desktop, Space is the
// viewer's trigger and G its settings button (besides clicking the gear).
//
// Initialising takes `initializationFrames` frames; `failInitialization` (or the environment
// variable VRGAMES_VIEWER_FAIL=1) makes it fail, as on a phone without a viewer runtime.
#include <string>
#include <vector>

#include "engine/object/Ref.h"
#include "services/viewer/ViewerRuntime.h"

namespace engine {
class Image;
class Label;
class Renderer;
}  // namespace engine

namespace services {

class LocalViewerRuntime : public ViewerRuntime {
public:
    struct Settings {
        int initializationFrames = 2;
        bool failInitialization = false;
    };

    static constexpr const char* kProfileKey = "viewer_profile";
    static constexpr const char* kEyeSeparationKey = "viewer_eye_separation";
    static constexpr float kEyeSeparationStep = 0.001f;  // one millimetre a press
    static constexpr float kMinEyeSeparation = 0.050f;
    static constexpr float kMaxEyeSeparation = 0.080f;

    explicit LocalViewerRuntime(engine::Runtime& runtime);
    ~LocalViewerRuntime() override;

    Settings& settings() { return settings_; }

    void InitializeLoader() override;
    bool InitializeLoaderAtOnce() override;
    bool initializing() const override { return state_ == State::Initializing; }
    int finishedInitializations() const override { return finished_; }
    bool hasActiveLoader() const override { return state_ == State::Ready; }
    void DeinitializeLoader() override;

    void StartSubsystems() override;
    void StopSubsystems() override;
    bool subsystemsRunning() const override { return running_; }

    bool closeButtonPressed() const override;
    bool settingsButtonPressed() const override;
    bool triggerHeld() const override;

    void ScanViewerProfile() override;
    void PrepareProfileScan() override;
    bool hasNewViewerProfile() const override { return newProfile_; }
    void ReloadViewerProfile() override;
    const NamedViewerProfile& currentProfile() const override { return current_; }

    void UpdateScreenParameters() override;
    void Recenter() override;
    engine::Quat headRotation() const override { return head_; }
    bool headTracking() const override { return running_; }

    // --- The picker a scan opens ----------------------------------------------------------------
    const std::vector<NamedViewerProfile>& profiles() const { return profiles_; }
    bool pickerOpen() const { return picker_ && picker_->IsActive(); }
    // What its buttons do: choose a profile, change the eye separation, close it.
    void ChooseProfile(int index);
    void AdjustEyeSeparation(float deltaMetres);
    void ClosePicker();
    // The profile the picker shows (chosen but maybe not reloaded yet).
    const NamedViewerProfile& pendingProfile() const { return pending_; }

    int screenUpdates() const { return screenUpdates_; }

    // --- Frame ----------------------------------------------------------------------------------
    void BeginFrame(engine::Runtime& runtime) override;
    void SceneActivated(engine::Runtime& runtime, int sceneId) override;

private:
    enum class State { None, Initializing, Ready };

    void FinishInitializing();
    void TrackHead();
    void ApplyStereo();
    void Remember();
    void BuildPicker();
    void RefreshPicker();

    engine::Runtime& rt_;
    Settings settings_;
    State state_ = State::None;
    int framesLeft_ = 0;
    int finished_ = 0;
    bool running_ = false;
    engine::Renderer* renderer_ = nullptr;

    std::vector<NamedViewerProfile> profiles_;
    NamedViewerProfile current_;
    NamedViewerProfile pending_;
    bool newProfile_ = false;

    engine::Quat head_ = engine::Quat::Identity();
    float recenterHeading_ = 0.0f;
    int screenWidth_ = 0, screenHeight_ = 0;
    int screenUpdates_ = 0;

    engine::Ref<engine::GameObject> picker_;
    std::vector<engine::Image*> profileButtons_;
    engine::Label* separationLabel_ = nullptr;
};

}  // namespace services
