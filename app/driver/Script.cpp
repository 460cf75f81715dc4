#include "app/driver/Script.h"

#include <map>

namespace app {

namespace {

// Verb -> (fixed arguments at least, at most; -1 = any). Verbs with a free text take it last.
struct Shape {
    int minArgs;
    int maxArgs;
    bool freeText;  // everything after the fixed arguments is one text
};

const std::map<std::string, Shape, std::less<>>& Shapes() {
    static const std::map<std::string, Shape, std::less<>> shapes = {
        {"scene", {1, 1, false}},        {"frames", {1, 2, false}},      {"seconds", {1, 1, false}},
        {"key", {2, 2, false}},          {"tilt", {1, 1, false}},        {"attitude", {4, 4, false}},
        {"look", {2, 2, false}},         {"touch", {2, 2, false}},       {"release", {0, 0, false}},
        {"press", {1, 1, false}},        {"gaze", {1, 1, false}},        {"date", {1, 1, false}},
        {"clock", {1, 1, false}},        {"set-pref", {2, 2, true}},     {"expect-scene", {1, 1, false}},
        {"expect-pref", {2, 2, true}},   {"expect-active", {2, 2, false}}, {"expect-text", {1, 1, true}},
        {"expect-log", {0, 0, true}},    {"print-pref", {1, 1, false}},  {"print-text", {1, 1, false}},
        {"print-active", {1, 1, false}}, {"print-log", {0, 0, false}},   {"screenshot", {1, 1, false}},
        {"print-stats", {0, 0, false}},
        {"quit", {0, 0, false}},
    };
    return shapes;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Reads one token from the front of s; false on an unclosed quote.
bool NextToken(std::string_view& s, std::string& token) {
    s = Trim(s);
    token.clear();
    if (s.empty()) return true;
    if (s.front() == '"') {
        std::size_t i = 1;
        std::string raw;
        for (; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) raw += s[i++];
            raw += s[i];
        }
        if (i >= s.size()) return false;
        token = Unescape(raw);
        s.remove_prefix(i + 1);
        return true;
    }
    std::size_t end = s.find_first_of(" \t");
    token = std::string(s.substr(0, end));
    s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    return true;
}

}  // namespace

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return out;
}

ScriptParse ParseScript(std::string_view text) {
    ScriptParse result;
    int lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        ++lineNo;
        line = Trim(line);
        if (line.empty() || line.front() == '#') {
            if (text.empty()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            result.error = "line " + std::to_string(lineNo) + ": " + why;
            return result;
        };
        ScriptCommand cmd;
        cmd.line = lineNo;
        std::string_view rest = line;
        NextToken(rest, cmd.verb);
        auto shape = Shapes().find(cmd.verb);
        if (shape == Shapes().end()) return fail("unknown command '" + cmd.verb + "'");
        const Shape& sh = shape->second;
        for (int i = 0; i < sh.maxArgs; ++i) {
            std::string_view before = rest;
            std::string token;
            if (!NextToken(rest, token)) return fail("a quote is not closed");
            if (token.empty() && Trim(before).empty()) break;
            cmd.args.push_back(token);
        }
        std::string_view tail = Trim(rest);
        if (sh.freeText) {
            if (!tail.empty() && tail.front() == '"' && tail.back() == '"' && tail.size() >= 2)
                cmd.rest = Unescape(tail.substr(1, tail.size() - 2));
            else
                cmd.rest = Unescape(tail);
        } else if (!tail.empty()) {
            return fail(cmd.verb + " takes at most " + std::to_string(sh.maxArgs) + " argument(s), found more: '" +
                        std::string(tail) + "'");
        }
        if (static_cast<int>(cmd.args.size()) < sh.minArgs)
            return fail(cmd.verb + " needs " + std::to_string(sh.minArgs) + " argument(s), found " +
                        std::to_string(cmd.args.size()));
        result.commands.push_back(std::move(cmd));
        if (text.empty()) break;
    }
    return result;
}

}  // namespace app
