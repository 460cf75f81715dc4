/*
 * Runs a viewer session as a small state machine and feeds it to the renderer. The loader goes
 * from None through Initializing to Ready, counted down in BeginFrame or finished at once; only
 * then can the subsystems start, which turns on stereo drawing and head tracking. Profile choices
 * made in the picker gather in pending_ and reach current_, and so the screen, only through
 * ReloadViewerProfile. Calls that change the profile, screen size or scene end in ApplyStereo,
 * which restarts the stereo view with the current values.
 */
#include "services/viewer/LocalViewerRuntime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/input/DeviceMotion.h"
#include "engine/platform/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace services {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

const Color kPanel = Color(0.05f, 0.07f, 0.10f, 0.92f);
const Color kButton = Color::FromHex(0x2F4A66);
const Color kChosen = Color::FromHex(0x3F8F5A);

engine::Label& AddLabel(GameObject& o, const std::string& text, float size) {
    auto& l = o.Add<engine::Label>();
    l.SetText(text);
    l.SetSize(size);
    l.SetAlignH(engine::TextAlignH::Center);
    l.SetAlignV(engine::TextAlignV::Middle);
    return l;
}

}  // namespace

// A viewer runtime that is already registered wins; the local one is made only when none is found.
ViewerRuntime& ViewerRuntime::Of(engine::Runtime& runtime) {
    if (ViewerRuntime* found = runtime.FindSubsystem<ViewerRuntime>()) return *found;
    return runtime.EnsureSubsystem<LocalViewerRuntime>(runtime);
}

LocalViewerRuntime::LocalViewerRuntime(engine::Runtime& runtime) : rt_(runtime) {
    if (const char* fail = std::getenv("VRGAMES_VIEWER_FAIL"); fail && std::string(fail) == "1")
        settings_.failInitialization = true;
    std::vector<std::string> errors;
    profiles_ = LoadViewerProfiles(engine::AssetPath("viewers").string(), errors);
    for (const std::string& e : errors) rt_.log().Warning(e);
    // The list is never left empty, so front() below is valid and the picker has at least one row.
    if (profiles_.empty()) profiles_.push_back({"Standard viewer", engine::ViewerProfile{}});
    current_ = profiles_.front();
    const std::string kept = rt_.prefs().GetString(kProfileKey);
    // A stored name that matches no loaded profile leaves the first one chosen.
    for (const NamedViewerProfile& p : profiles_)
        if (p.name == kept) current_ = p;
    // Zero or less counts as not set. A stored value outside the range is pulled in: 0.1 becomes
    // 0.080.
    if (const float sep = rt_.prefs().GetFloat(kEyeSeparationKey); sep > 0.0f)
        current_.profile.eyeSeparation = std::clamp(sep, kMinEyeSeparation, kMaxEyeSeparation);
    pending_ = current_;
}

LocalViewerRuntime::~LocalViewerRuntime() = default;

// --- Loader -------------------------------------------------------------------------------------

void LocalViewerRuntime::InitializeLoader() {
    if (state_ != State::None) {
        rt_.log().Warning("Viewer runtime: a loader is already active; the initialisation request is ignored.");
        return;
    }
    state_ = State::Initializing;
    // With the default of 2, the first BeginFrame brings the count to 1 and the second to 0, which
    // finishes. Settings of zero or less still take one frame.
    framesLeft_ = std::max(1, settings_.initializationFrames);
}

bool LocalViewerRuntime::InitializeLoaderAtOnce() {
    if (state_ == State::Ready) {
        rt_.log().Warning("Viewer runtime: a loader is already active; the initialisation request is ignored.");
        return true;
    }
    // This also cuts short an initialisation in progress: the state leaves Initializing, so
    // BeginFrame stops counting and cannot finish it a second time.
    FinishInitializing();
    return state_ == State::Ready;
}

void LocalViewerRuntime::FinishInitializing() {
    // Failures count as well, so a caller watching this number must also ask hasActiveLoader to
    // learn the result.
    ++finished_;
    if (settings_.failInitialization) {
        state_ = State::None;
        rt_.log().Warning("Viewer runtime: no viewer loader could be initialised on this device.");
        return;
    }
    state_ = State::Ready;
}

void LocalViewerRuntime::DeinitializeLoader() {
    // The subsystems stop first, so none run without a loader. An initialisation still counting
    // down is cancelled and never adds to finished_.
    if (running_) StopSubsystems();
    state_ = State::None;
    framesLeft_ = 0;
}

// --- Subsystems -----------------------------------------------------------------------------------

void LocalViewerRuntime::StartSubsystems() {
    if (state_ != State::Ready) {
        rt_.log().Warning("Viewer runtime: subsystems cannot start without an initialised loader.");
        return;
    }
    if (running_) return;
    // Set before the calls below, because TrackHead and ApplyStereo do nothing while it is false.
    running_ = true;
    // renderer_ is null until the first start, which is why its other users test it. Stopping does
    // not clear it.
    renderer_ = &rt_.EnsureSubsystem<engine::Renderer>();
    // The size is noted here so that UpdateScreenParameters restarts stereo only after a real
    // change.
    screenWidth_ = rt_.screen().width();
    screenHeight_ = rt_.screen().height();
    Recenter();
    TrackHead();
    ApplyStereo();
}

void LocalViewerRuntime::StopSubsystems() {
    if (!running_) return;
    running_ = false;
    if (renderer_) renderer_->StopStereo();
    head_ = engine::Quat::Identity();
}

// Does nothing while the subsystems are stopped, so a reload, resize or scene change may call it
// at any time.
void LocalViewerRuntime::ApplyStereo() {
    // Null: the renderer takes the first live camera, the player's view in every viewer scene.
    if (running_ && renderer_) renderer_->StartStereo(current_.profile, nullptr);
}

// --- Controls -----------------------------------------------------------------------------------

bool LocalViewerRuntime::closeButtonPressed() const { return running_ && renderer_ && renderer_->closePressedThisFrame(); }

bool LocalViewerRuntime::settingsButtonPressed() const {
    // G stands in for the gear on a desktop, as Space does for the trigger.
    return running_ && ((renderer_ && renderer_->settingsPressedThisFrame()) || rt_.input().GetKeyPressed(engine::Key::G));
}

// Unlike the close and settings buttons, the trigger does not depend on running subsystems.
bool LocalViewerRuntime::triggerHeld() const { return rt_.input().GetKey(engine::Key::Space); }

// --- Profiles -------------------------------------------------------------------------------------

void LocalViewerRuntime::ScanViewerProfile() {
    if (pickerOpen()) return;
    pending_ = current_;
    // A picker from an earlier scan in this scene is shown again and refreshed; otherwise a new
    // one is built.
    if (GameObject* p = picker_.Get()) {
        p->SetActive(true);
        RefreshPicker();
    } else {
        BuildPicker();
    }
}

// Builds the picker ahead of time and hides it, so a later scan only has to switch it on.
void LocalViewerRuntime::PrepareProfileScan() {
    if (picker_) return;
    BuildPicker();
    picker_->SetActive(false);
}

void LocalViewerRuntime::ChooseProfile(int index) {
    if (index < 0 || index >= static_cast<int>(profiles_.size())) return;
    // Read before the next line replaces the whole pending profile. If the player has set 0.064
    // and picks a viewer with 0.060, the result stays 0.064.
    const float separation = pending_.profile.eyeSeparation;
    pending_ = profiles_[static_cast<std::size_t>(index)];
    // A new viewer keeps the player's own eye separation once they have set one.
    if (rt_.prefs().GetFloat(kEyeSeparationKey) > 0.0f) pending_.profile.eyeSeparation = separation;
    newProfile_ = true;
    RefreshPicker();
}

void LocalViewerRuntime::AdjustEyeSeparation(float delta) {
    // Steps stop at the limits: 0.0795 plus 0.001 gives 0.080, not 0.0805.
    const float next = std::clamp(pending_.profile.eyeSeparation + delta, kMinEyeSeparation, kMaxEyeSeparation);
    // Whole tenths of a millimetre, so repeated steps do not drift.
    pending_.profile.eyeSeparation = std::round(next * 10000.0f) / 10000.0f;
    // Stored at once, without waiting for a reload. A positive value under this key is also what
    // tells ChooseProfile to keep the player's separation.
    rt_.prefs().SetFloat(kEyeSeparationKey, pending_.profile.eyeSeparation);
    newProfile_ = true;
    RefreshPicker();
}

void LocalViewerRuntime::ClosePicker() {
    if (GameObject* p = picker_.Get()) p->SetActive(false);  // kept for the next scan in this scene
}

void LocalViewerRuntime::ReloadViewerProfile() {
    if (!newProfile_) return;
    newProfile_ = false;
    // The picker's choice takes effect here; until now the renderer has kept drawing with the old
    // profile.
    current_ = pending_;
    Remember();
    ApplyStereo();
}

void LocalViewerRuntime::Remember() {
    rt_.prefs().SetString(kProfileKey, current_.name);
    rt_.prefs().Save();
}

// --- Screen and head ------------------------------------------------------------------------------

void LocalViewerRuntime::UpdateScreenParameters() {
    ++screenUpdates_;
    const int w = rt_.screen().width(), h = rt_.screen().height();
    if (w == screenWidth_ && h == screenHeight_) return;
    // The window turned or was resized: the eye halves and their lens grids follow.
    screenWidth_ = w;
    screenHeight_ = h;
    ApplyStereo();
}

void LocalViewerRuntime::Recenter() {
    const engine::Quat view = engine::ViewForDeviceAttitude(rt_.input().gyroAttitude());
    // Only the heading is kept, so recentring changes which way is forward but leaves looking up,
    // down or tilted as it is.
    recenterHeading_ = view.EulerAngles().y;
    TrackHead();
}

void LocalViewerRuntime::TrackHead() {
    if (!running_) return;
    const engine::Quat view = engine::ViewForDeviceAttitude(rt_.input().gyroAttitude());
    // Multiplying on the left turns the finished view about the world's up axis. For a level
    // device recentred at 30 degrees and now at 50, the head ends up at 20.
    head_ = engine::Normalize(engine::Quat::AngleAxis(-recenterHeading_, engine::Vec3::Up()) * view);
}

// --- Frame ----------------------------------------------------------------------------------------

void LocalViewerRuntime::BeginFrame(engine::Runtime&) {
    // The state is tested first, so framesLeft_ goes down only while initialising.
    if (state_ == State::Initializing && --framesLeft_ <= 0) FinishInitializing();
    TrackHead();
    // The buttons and the label are plain pointers into the picker's objects, so they must be
    // dropped with it. The list must also be empty before the next build, since button i stands
    // for profile i.
    if (!picker_ && !profileButtons_.empty()) {
        // The scene that held the picker is gone.
        profileButtons_.clear();
        separationLabel_ = nullptr;
    }
}

void LocalViewerRuntime::SceneActivated(engine::Runtime&, int) {
    // The new scene's camera takes over the stereo view.
    ApplyStereo();
}

// --- Picker ---------------------------------------------------------------------------------------

void LocalViewerRuntime::BuildPicker() {
    engine::UiSystem::Of(rt_);
    GameObject& root = rt_.CreateObject("ViewerPicker");
    auto& canvas = root.Add<engine::Canvas>();
    canvas.sortOrder = 100;
    // The orientation is read once, at build time; a picker that already exists keeps its
    // reference size after a turn.
    const bool landscape = rt_.screen().width() >= rt_.screen().height();
    canvas.referenceSize = landscape ? Vec2{960.0f, 540.0f} : Vec2{540.0f, 960.0f};

    GameObject& panel = rt_.CreateObject("Panel", &root.transform());
    // Each profile adds one 56-unit row. With three profiles the panel is 400 high: the title sits
    // at -36, the profiles at -92, -148 and -204, the separation row at -260 and Done at -324.
    panel.Add<engine::UiRect>().Anchor({0.5f, 0.5f}, {}, {480.0f, 120.0f + 56.0f * (profiles_.size() + 2)});
    panel.Add<engine::Image>().SetColor(kPanel);

    float y = -36.0f;
    GameObject& title = rt_.CreateObject("Title", &panel.transform());
    title.Add<engine::UiRect>().Anchor({0.5f, 1.0f}, {0.0f, y}, {440.0f, 40.0f});
    AddLabel(title, "Choose your viewer", 28.0f);
    y -= 56.0f;

    auto makeButton = [&](const std::string& name, const std::string& text, Vec2 offset, Vec2 size,
                          std::function<void()> action) -> engine::Image& {
        GameObject& b = rt_.CreateObject(name, &panel.transform());
        b.Add<engine::UiRect>().Anchor({0.5f, 1.0f}, offset, size);
        auto& image = b.Add<engine::Image>();
        image.SetColor(kButton);
        b.Add<engine::Button>().AddPressBinding(std::move(action));
        GameObject& t = rt_.CreateObject("Text", &b.transform());
        t.Add<engine::UiRect>().Stretch();
        AddLabel(t, text, 22.0f);
        return image;
    };

    for (std::size_t i = 0; i < profiles_.size(); ++i) {
        // A copy for the button's action, which runs long after this loop has ended.
        const int index = static_cast<int>(i);
        profileButtons_.push_back(&makeButton("Profile" + std::to_string(i + 1), profiles_[i].name, {0.0f, y},
                                              {420.0f, 46.0f}, [this, index] { ChooseProfile(index); }));
        y -= 56.0f;
    }
    makeButton("Narrower", "-", {-180.0f, y}, {60.0f, 46.0f}, [this] { AdjustEyeSeparation(-kEyeSeparationStep); });
    makeButton("Wider", "+", {180.0f, y}, {60.0f, 46.0f}, [this] { AdjustEyeSeparation(kEyeSeparationStep); });
    GameObject& sep = rt_.CreateObject("EyeSeparation", &panel.transform());
    sep.Add<engine::UiRect>().Anchor({0.5f, 1.0f}, {0.0f, y}, {280.0f, 46.0f});
    separationLabel_ = &AddLabel(sep, "", 22.0f);
    y -= 64.0f;
    makeButton("Done", "Done", {0.0f, y}, {200.0f, 46.0f}, [this] { ClosePicker(); });

    // RefreshPicker returns early while picker_ is empty, so it must be set first. The refresh
    // then fills the blank separation label and marks the pending profile, all before the text is
    // baked.
    picker_.Set(&root);
    RefreshPicker();
    engine::BakeText(rt_, root);  // made in play: its texts and figures before a frame lays it out
}

void LocalViewerRuntime::RefreshPicker() {
    if (!picker_) return;
    // Profiles are matched by name, so two that share a name would both be marked as chosen.
    for (std::size_t i = 0; i < profileButtons_.size(); ++i)
        profileButtons_[i]->SetColor(profiles_[i].name == pending_.name ? kChosen : kButton);
    if (separationLabel_) {
        char text[48];  // made in place: the picker is used in play
        const int n = std::snprintf(text, sizeof text, "Eye separation %.1f mm",
                                    static_cast<double>(pending_.profile.eyeSeparation * 1000.0f));
        // snprintf returns the length it wanted, or a negative number on failure, so the count is
        // held between 0 and 47 to stay inside the buffer. A separation of 0.064 gives "Eye
        // separation 64.0 mm", 22 characters.
        separationLabel_->SetText(std::string_view(text, static_cast<std::size_t>(std::clamp(n, 0, int{sizeof text} - 1))));
    }
}

}  // namespace services
