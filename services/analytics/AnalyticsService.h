#pragma once
// Play analytics: named events with text parameters, such as a level starting or ending.
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct AnalyticsParameter {
    std::string name;
    std::string value;
};

class AnalyticsService {
public:
    // The standard names the games use.
    static constexpr std::string_view kLevelStart = "level_start";
    static constexpr std::string_view kLevelEnd = "level_end";
    static constexpr std::string_view kLevelName = "level_name";

    virtual ~AnalyticsService() = default;
    // Logs one event; parameters keep their order. An empty name is refused (and logged).
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};

}  // namespace services
