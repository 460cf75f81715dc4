#include "home/LevelReporting.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "services/common/Services.h"

namespace home {

std::string_view TitleName(GameTitle title) {
    switch (title) {
        case GameTitle::GameOne: return "GameOne";
        case GameTitle::GameTwo: return "GameTwo";
        case GameTitle::GameThree: return "GameThree";
        case GameTitle::GameFour: return "GameFour";
        case GameTitle::GameFive: return "GameFive";
        case GameTitle::GameSix: return "GameSix";
        case GameTitle::GameSeven: return "GameSeven";
        case GameTitle::GameEight: return "GameEight";
        case GameTitle::GameTen: return "GameTen";
        case GameTitle::Island: return "Island";
        case GameTitle::TowerDefence: return "TowerDefence";
    }
    return "Unknown";
}

void LevelReporting::OnStart() {
    using services::AnalyticsService;
    services::Services::Of(runtime()).analytics().LogEvent(
        AnalyticsService::kLevelStart, {{std::string(AnalyticsService::kLevelName), std::string(TitleName(gg))}});
}

void LevelReporting::OnRemoved() {
    using services::AnalyticsService;
    // While the app winds down the services may already be gone; nothing is sent then.
    auto* s = runtime().FindSubsystem<services::Services>();
    if (!s) return;
    s->analytics().LogEvent(AnalyticsService::kLevelEnd,
                            {{std::string(AnalyticsService::kLevelName), gameObject().name()}});
}

}  // namespace home
