#pragma once
// Analytics on this machine: each event becomes one JSON line appended to a file,
//   {"time": "2024-03-07T14:05:09", "event": "level_start", "params": {"level_name": "GameTwo"}}
// written through at once, so a crash loses nothing that was logged.
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/Clock.h"
#include "services/analytics/AnalyticsService.h"

namespace engine {
class Log;
class Runtime;
}  // namespace engine

namespace services {

class LocalAnalytics : public AnalyticsService {
public:
    using NowFn = std::function<engine::DateTime()>;

    // analytics.jsonl in the app's data folder, stamped with the app's clock.
    explicit LocalAnalytics(engine::Runtime& runtime);
    LocalAnalytics(std::filesystem::path file, NowFn now, engine::Log& log);

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) override;
    const std::filesystem::path& file() const { return file_; }

    // "2024-03-07T14:05:09": local time, no zone.
    static std::string IsoTime(const engine::DateTime& t);

private:
    bool Open();

    std::filesystem::path file_;
    NowFn now_;
    engine::Log& log_;
    std::ofstream out_;
    bool openFailed_ = false;  // reported once; later events are dropped quietly
};

}  // namespace services
