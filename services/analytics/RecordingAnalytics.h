#pragma once
// Test double: keeps every event in memory.
#include <algorithm>
#include <optional>

#include "services/analytics/AnalyticsService.h"

namespace services {

class RecordingAnalytics : public AnalyticsService {
public:
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> parameters;

        // The value of a parameter, or nothing when the event lacks it.
        std::optional<std::string> Param(std::string_view key) const {
            for (const auto& p : parameters)
                if (p.name == key) return p.value;
            return std::nullopt;
        }
    };

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) override {
        if (!name.empty()) events.push_back({std::string(name), parameters});
    }
    int Count(std::string_view name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [&](const Event& e) { return e.name == name; }));
    }

    std::vector<Event> events;
};

}  // namespace services
