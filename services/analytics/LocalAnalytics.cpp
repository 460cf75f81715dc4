/*
 * Writes each named event as a JSON object on its own line at the end of a file. The file is
 * opened by the first event, not on construction, and then stays open; if opening fails, a flag
 * stops further tries. The log is held by reference, and the first constructor's clock refers to
 * the runtime, so both must outlive this object.
 */
#include "services/analytics/LocalAnalytics.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/runtime/Runtime.h"

namespace services {

LocalAnalytics::LocalAnalytics(engine::Runtime& runtime)
    : LocalAnalytics(runtime.application().dataFolder() / "analytics.jsonl",
                     [&runtime] { return runtime.Now(); }, runtime.log()) {}

LocalAnalytics::LocalAnalytics(std::filesystem::path file, NowFn now, engine::Log& log)
    : file_(std::move(file)), now_(std::move(now)), log_(log) {}

std::string LocalAnalytics::IsoTime(const engine::DateTime& t) {
    return engine::FormatDate(t, "yyyy-MM-ddTHH:mm:ss");
}

bool LocalAnalytics::Open() {
    if (out_.is_open()) return true;
    if (openFailed_) return false;
    std::error_code ec;
    // An error here is not reported by itself: if the folder is still missing, the open below
    // fails and logs it.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
    if (!out_.is_open()) {
        openFailed_ = true;
        log_.Warning("Analytics: cannot open " + file_.string() + "; events are dropped");
        return false;
    }
    return true;
}

void LocalAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (name.empty()) {
        log_.Warning("Analytics: an event with no name was dropped");
        return;
    }
    if (!Open()) return;
    // The ordered type keeps keys as they were added, so a line reads time, event, params.
    nlohmann::ordered_json line;
    line["time"] = IsoTime(now_());
    line["event"] = std::string(name);
    // Made an object explicitly, so an event without parameters writes {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) params[p.name] = p.value;  // a repeated name: last wins
    line["params"] = std::move(params);
    // Text from the game may not be valid UTF-8; a damaged character must not lose the event.
    out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_) log_.Warning("Analytics: writing to " + file_.string() + " failed");
}

}  // namespace services
