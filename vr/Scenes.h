#pragma once
// The framework's scenes: "Lobby" (phone mode) and "LobbyCB" (viewer mode), the viewer-setup
// scene, and the stand-in game "Demo" / "Demo.1" that shows a game controller and rig at work
// until the real games are in.
#include <string>
#include <vector>

#include "vr/GMC.h"
#include "vr/PLC.h"

namespace vr {

inline constexpr const char* kViewerSetupScene = "ViewerSetup";
inline constexpr const char* kDemoScene = "Demo";

// The game scenes the lobby offers, by their viewer-mode names; phone mode adds ".1".
std::vector<std::string> LobbyGameScenes();

void RegisterVrScenes();

// The stand-in game: a countdown, then a few targets and a menu of gaze buttons.
class DemoController : public GMC {
public:
    engine::GameObject* Targets = nullptr;

    void StartLevel(int level) override;
    void StartGame() override;
    int startGameCalls() const { return startGameCalls_; }

private:
    int startGameCalls_ = 0;
};

class DemoPlayer : public PLC {
public:
    bool IsSound = true;
    void OnStart() override;
};

}  // namespace vr
