#include "engine/prefs/PrefsCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/platform/StdCompat.h"

namespace engine::prefs {

namespace {

using nlohmann::json;

constexpr int kFormat = 1;

// JSON has no NaN or infinity; such floats are kept as words.
json FloatToJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // The shortest decimal for the float, carried as the double it names, so the file
    // says 0.1 and not 0.100000001490116.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, f);
    double d = 0.0;
    std::from_chars(text, written.ptr, d);
    // Going decimal -> double -> float could in rare cases round twice and land one step
    // off; then write the float's exact value, which a double holds without loss.
    if (std::bit_cast<uint32_t>(static_cast<float>(d)) != std::bit_cast<uint32_t>(f)) d = f;
    return d;
}

std::optional<float> FloatFromJson(const json& j) {
    if (j.is_string()) {
        const auto& word = j.get_ref<const std::string&>();
        if (word == "nan") return std::numeric_limits<float>::quiet_NaN();
        if (word == "inf") return std::numeric_limits<float>::infinity();
        if (word == "-inf") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    // From halfway past the largest float on, a double rounds to infinity.
    constexpr double kFloatLimit = 0x1.ffffffp127;
    if (!std::isfinite(d) || std::fabs(d) >= kFloatLimit) return std::nullopt;
    return static_cast<float>(d);
}

std::optional<int32_t> IntFromJson(const json& j) {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u <= static_cast<uint64_t>(kMax)) return static_cast<int32_t>(u);
    } else if (j.is_number_integer()) {
        const auto i = j.get<int64_t>();
        if (i >= kMin && i <= kMax) return static_cast<int32_t>(i);
    }
    return std::nullopt;
}

std::optional<Preferences::Value> ValueFromJson(const std::string& tag, const json& j) {
    if (tag == "int") {
        if (auto v = IntFromJson(j)) return *v;
    } else if (tag == "float") {
        if (auto v = FloatFromJson(j)) return *v;
    } else if (tag == "string") {
        if (j.is_string()) return j.get<std::string>();
    }
    return std::nullopt;
}

struct ToJson {
    json operator()(int32_t v) const { return {{"int", v}}; }
    json operator()(float v) const { return {{"float", FloatToJson(v)}}; }
    json operator()(const std::string& v) const { return {{"string", v}}; }
};

}  // namespace

std::string Encode(const Preferences::Values& values) {
    json out = json::object();
    for (const auto& [key, value] : values) out[key] = std::visit(ToJson{}, value);
    const json doc = {{"format", kFormat}, {"values", std::move(out)}};
    // Bytes that are not UTF-8 cannot go into JSON; they become U+FFFD instead of losing the file.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<Preferences::Values> Decode(std::string_view text, std::string& reason,
                                          std::vector<std::string>* repeated) {
    // The parser keeps the last of two equal keys; the keys of "values" are watched for that.
    std::string topKey;
    std::unordered_set<std::string> seen;
    const json::parser_callback_t watch = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event != json::parse_event_t::key || !parsed.is_string()) return true;
        const auto& key = parsed.get_ref<const std::string&>();
        if (depth == 1) topKey = key;
        if (depth == 2 && topKey == "values" && repeated) {
            if (!seen.insert(key).second &&
                std::find(repeated->begin(), repeated->end(), key) == repeated->end())
                repeated->push_back(key);
        }
        return true;
    };
    const json doc = json::parse(text.begin(), text.end(), repeated ? watch : nullptr, false);
    if (doc.is_discarded()) {
        reason = text.empty() ? "empty file" : "not JSON";
        return std::nullopt;
    }
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (format == doc.end() || !format->is_number_integer() || *format != kFormat) {
        reason = "not a format 1 preferences file";
        return std::nullopt;
    }
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        reason = "no values object";
        return std::nullopt;
    }
    Preferences::Values result;
    for (const auto& [key, entry] : values->items()) {
        std::optional<Preferences::Value> value;
        if (entry.is_object() && entry.size() == 1) value = ValueFromJson(entry.begin().key(), entry.front());
        if (!value) {
            reason = "bad value for key " + json(key).dump(-1, ' ', false, json::error_handler_t::replace);
            return std::nullopt;
        }
        result.emplace(key, std::move(*value));
    }
    return result;
}

}  // namespace engine::prefs
