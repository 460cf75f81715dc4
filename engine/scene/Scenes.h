#pragma once
// Scenes are made by builders registered by name; loading one replaces the active scene at the
// end of the frame, at once or after a background load whose activation can be held back.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Screen.h"

namespace engine {

class Runtime;
class GameObject;

using SceneBuilder = std::function<void(Runtime&)>;

// Every scene of the app, by name. The app fills it at start; tests add fixture scenes.
class SceneRegistry {
public:
    static void Add(std::string name, SceneBuilder builder);
    static const SceneBuilder* Find(std::string_view name);
    static bool Has(std::string_view name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();

private:
    static std::map<std::string, SceneBuilder, std::less<>>& Map();
};

// A load in the background. Progress rises from 0 to 0.9 as the scene is built and prepared;
// with activation allowed it then replaces the active scene at the end of a frame and reads 1.
class SceneLoad {
public:
    const std::string& name() const { return name_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowActivation() const { return allowActivation_; }
    void SetAllowActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class Runtime;
    std::string name_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    bool built_ = false;
    bool abandoned_ = false;
    int stagingScene_ = 0;
    std::size_t prepared_ = 0;
    std::optional<Orientation> orientation_;  // what the scene turned the screen to as it was built
    std::vector<GameObject*> objects_;  // built and waiting, in creation order
};

}  // namespace engine
