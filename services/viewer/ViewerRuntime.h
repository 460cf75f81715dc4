#pragma once
// The VR viewer runtime: the phone sits in a head-mounted viewer and the runtime draws the scene
// in stereo through the viewer's lenses and turns the view with the head.
//
// Its life, as the game controllers drive it:
//   InitializeLoader()        asynchronous: finishes on a later frame (or fails)
//   initializing() false  ->  hasActiveLoader() tells whether it worked
//   StartSubsystems()         stereo drawing and head tracking
//   StopSubsystems(), DeinitializeLoader()
// Each frame while it runs the game polls the viewer's close and settings buttons and its
// trigger, reloads a newly chosen viewer profile and updates the screen parameters.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/render/ViewerProfile.h"
#include "engine/runtime/Subsystem.h"

namespace engine {
class Runtime;
}

namespace services {

// A viewer profile as kept in assets/viewers/*.json: the lens data and a name to pick it by.
struct NamedViewerProfile {
    std::string name;
    engine::ViewerProfile profile;
};

class ViewerRuntime : public engine::Subsystem {
public:
    // The runtime's viewer: one put in by a test first, else the local one made on first use.
    static ViewerRuntime& Of(engine::Runtime& runtime);

    // --- The loader -----------------------------------------------------------------------------
    // Starts initialising; a request while a loader is active (or still initialising) only warns.
    virtual void InitializeLoader() = 0;
    // An initialisation is in flight.
    virtual bool initializing() const = 0;
    // Initialisations finished so far, failed or not: a waiter whose try (or the one it joined)
    // ended sees this change even when a retry has already begun.
    virtual int finishedInitializations() const = 0;
    // A loader finished initialising and has not been deinitialised.
    virtual bool hasActiveLoader() const = 0;
    // The runtime reports its initialisation complete: the viewer mode is on.
    virtual bool isInitialized() const { return hasActiveLoader(); }
    // The same, finished before it returns (a loader driven directly); false when it failed.
    virtual bool InitializeLoaderAtOnce() = 0;
    // Stops the subsystems first if they still run; nothing happens without a loader.
    virtual void DeinitializeLoader() = 0;

    // --- Subsystems: stereo drawing and head tracking ---------------------------------------------
    // Needs an active loader (otherwise it warns); starting what runs changes nothing.
    virtual void StartSubsystems() = 0;
    virtual void StopSubsystems() = 0;
    virtual bool subsystemsRunning() const = 0;

    // --- The viewer's own controls, as of this frame ----------------------------------------------
    virtual bool closeButtonPressed() const = 0;
    virtual bool settingsButtonPressed() const = 0;
    virtual bool triggerHeld() const = 0;

    // --- Viewer profiles ----------------------------------------------------------------------
    // Lets the player pick the viewer in use (here: a picker of the known profiles).
    virtual void ScanViewerProfile() = 0;
    // A scene that offers the scan readies what it shows, hidden, before its first frame, so
    // the scan opens without a hitch.
    virtual void PrepareProfileScan() {}
    // A profile was chosen (or changed) and not yet reloaded.
    virtual bool hasNewViewerProfile() const = 0;
    virtual void ReloadViewerProfile() = 0;
    virtual const NamedViewerProfile& currentProfile() const = 0;

    // --- Screen and head ----------------------------------------------------------------------
    virtual void UpdateScreenParameters() = 0;
    // The direction the player faces now becomes straight ahead.
    virtual void Recenter() = 0;
    // The head's rotation in the scene's frame; identity while tracking is off.
    virtual engine::Quat headRotation() const = 0;
    virtual bool headTracking() const = 0;
};

// A loader made and driven directly, for a scene that starts the viewer itself without the
// asynchronous start of the game controllers (the viewer-setup scene).
class ViewerRuntimeLoader {
public:
    explicit ViewerRuntimeLoader(ViewerRuntime& runtime) : runtime_(runtime) {}
    // At once; false when the runtime cannot initialise.
    bool Initialize();
    void Start() { runtime_.StartSubsystems(); }
    void Stop() { runtime_.StopSubsystems(); }
    void Deinitialize() { runtime_.DeinitializeLoader(); }

private:
    ViewerRuntime& runtime_;
};

// Every profile in a folder of *.json files, by file name; broken files are skipped with a
// reason in `errors`.
std::vector<NamedViewerProfile> LoadViewerProfiles(const std::string& folder, std::vector<std::string>& errors);

}  // namespace services
