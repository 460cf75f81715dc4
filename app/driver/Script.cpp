/*
 * Turns script text into commands whose shape, words and numbers have been checked before the run
 * begins. ParseScript cuts the text into lines; ParseLine splits one into verb, arguments and an
 * optional closing text, guided by the verb's row in a table, and then calls that row's check. The
 * checks append numbers in a fixed order, and the driver reads them back by position without
 * testing them again, so a change to either side needs the other. Complaints travel as strings,
 * with empty meaning that the text holds, and the first one ends the parse.
 */
#include "app/driver/Script.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>

#include "app/driver/Numbers.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"

namespace app {

namespace {

// --- Reading a line's arguments ---------------------------------------------------------------
// Each returns an empty string when the text holds, or what the verb expected and found.

std::string RangeText(double lo, double hi) {
    // The widest pair in use, -FLT_MAX to FLT_MAX, prints as 16 and 15 characters, so the whole
    // text needs about 40 of the 64.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, " (%.10g to %.10g)", lo, hi);
    return buffer;
}

std::string Expected(const ScriptCommand& c, const std::string& what, const std::string& found) {
    return c.verb + " expects " + what + ", found '" + found + "'";
}

// Appends to the command's numbers just when the text holds. The text may be one of the command's
// own strings; those do not move while numbers grows.
std::string Number(ScriptCommand& c, const std::string& text, double lo, double hi, const char* what) {
    double value = 0.0;
    if (!ParseNumberIn(text, lo, hi, value)) return Expected(c, what, text) + RangeText(lo, hi);
    c.numbers.push_back(value);
    return {};
}

// "1.5" and "1e3" are refused, because the integer parse must reach the end of the text. The
// ranges passed in stay within 32 bits, so the value survives its storage as a double exactly.
std::string WholeNumber(ScriptCommand& c, const std::string& text, int64_t lo, int64_t hi, const char* what) {
    int64_t value = 0;
    if (!ParseNumberIn(text, lo, hi, value))
        return Expected(c, what, text) + RangeText(static_cast<double>(lo), static_cast<double>(hi));
    c.numbers.push_back(static_cast<double>(value));
    return {};
}

// Several numbers in a row; the first one that does not hold is the complaint.
std::string Numbers(ScriptCommand& c, std::size_t first, std::size_t count, double lo, double hi, const char* what) {
    // The indexes are not tested here; the caller's row must demand enough arguments, as ParseLine
    // counts them before it runs a check.
    for (std::size_t i = first; i < first + count; ++i)
        if (std::string e = Number(c, c.args[i], lo, hi, what); !e.empty()) return e;
    return {};
}

std::string OneOf(const ScriptCommand& c, const std::string& text, std::initializer_list<std::string_view> words,
                  const char* what) {
    return std::find(words.begin(), words.end(), text) != words.end() ? std::string() : Expected(c, what, text);
}

// A world position or distance, in metres: anything a scene holds.
constexpr double kFarthest = 1e6;

std::string CheckFrames(ScriptCommand& c) {
    std::string e = WholeNumber(c, c.args[0], 0, kMaxScriptFrames, "a whole number of frames");
    // The second number exists just when a frame time was written: "frames 10" leaves one number,
    // "frames 10 0.02" leaves two, and the driver tells them apart by the size.
    if (e.empty() && c.args.size() > 1) e = Number(c, c.args[1], 0.0, 1.0, "a frame time in seconds");
    return e;
}

std::string CheckKey(ScriptCommand& c) {
    if (std::string e = OneOf(c, c.args[0], {"down", "up"}, "down or up"); !e.empty()) return e;
    // "back" is a word of the script language that the driver maps to Escape. Other names must be
    // known here, because the driver uses the lookup's result without testing it.
    if (c.args[1] != "back" && !engine::KeyFromName(c.args[1]))
        return Expected(c, "a key name such as escape, space, a or left", c.args[1]);
    return {};
}

std::string CheckClock(ScriptCommand& c) {
    const std::string& t = c.args[0];
    const std::size_t colon = t.find(':');
    int64_t hh = 0, mm = 0;
    // The split is at the first colon, so "12:30:00" fails on "30:00". Leading zeros are optional:
    // "7:5" is read as 07:05.
    if (colon == std::string::npos || !ParseNumberIn<int64_t>(std::string_view(t).substr(0, colon), 0, 23, hh) ||
        !ParseNumberIn<int64_t>(std::string_view(t).substr(colon + 1), 0, 59, mm))
        return Expected(c, "HH:MM", t);
    c.numbers = {static_cast<double>(hh), static_cast<double>(mm)};
    return {};
}

std::string CheckPref(ScriptCommand& c) {
    const std::string& type = c.args[1];
    // The value is the line's closing text, not an argument: "set-pref k int 5" has the arguments
    // k and int, and the number comes from "5". The limits make the driver's casts to 32-bit int
    // and float fit.
    if (type == "int") return WholeNumber(c, c.rest, INT32_MIN, INT32_MAX, "a whole number");
    if (type == "float") return Number(c, c.rest, -FLT_MAX, FLT_MAX, "a number");
    return OneOf(c, type, {"string"}, "the type int, float or string");
}

// --- The verbs --------------------------------------------------------------------------------

struct Verb {
    const char* name;
    // Both counts leave out the free text, so a row with 2 and 2 and free text can have a third
    // part on its line.
    int minArgs;
    int maxArgs;
    bool freeText;  // everything after the fixed arguments is one text
    // Reads the arguments' meaning into the command (numbers) and says why they make no sense;
    // null when any text will do.
    std::string (*check)(ScriptCommand&);
};

// One row a verb; the driver (or a handler the app sets) carries it out.
constexpr Verb kVerbs[] = {
    {"scene", 1, 1, false, nullptr},
    {"frames", 1, 2, false, CheckFrames},
    {"seconds", 1, 1, false,
     [](ScriptCommand& c) { return Number(c, c.args[0], 0.0, kMaxScriptSeconds, "a number of seconds"); }},
    {"key", 2, 2, false, CheckKey},
    {"tilt", 1, 1, false,
     [](ScriptCommand& c) { return Number(c, c.args[0], -10.0, 10.0, "a sideways acceleration in g"); }},
    {"attitude", 4, 4, false,
     [](ScriptCommand& c) { return Numbers(c, 0, 4, -1.0, 1.0, "four numbers x y z w"); }},
    {"look", 2, 2, false,
     [](ScriptCommand& c) {
         std::string e = Number(c, c.args[0], -360.0, 360.0, "a heading in degrees");
         return e.empty() ? Number(c, c.args[1], -90.0, 90.0, "a pitch in degrees") : e;
     }},
    {"touch", 2, 2, false,
     [](ScriptCommand& c) { return Numbers(c, 0, 2, 0.0, 65535.0, "a position x y in pixels"); }},
    {"release", 0, 0, false, nullptr},
    {"press", 1, 1, false, nullptr},
    {"gaze", 1, 1, false, nullptr},
    {"date", 1, 1, false,
     [](ScriptCommand& c) {
         return engine::ParseDate(c.args[0]) ? std::string() : Expected(c, "YYYY-MM-DD", c.args[0]);
     }},
    {"clock", 1, 1, false, CheckClock},
    {"set-pref", 2, 2, true, CheckPref},
    {"screenshot", 1, 1, false, nullptr},
    {"quit", 0, 0, false, nullptr},
    {"expect-scene", 1, 1, false, nullptr},
    {"expect-pref", 2, 2, true, CheckPref},
    {"expect-active", 2, 2, false,
     [](ScriptCommand& c) { return OneOf(c, c.args[1], {"true", "false"}, "true or false"); }},
    {"expect-text", 1, 1, true, nullptr},
    {"expect-log", 0, 0, true, nullptr},
    {"expect-no-log", 0, 0, true, nullptr},
    {"expect-position", 5, 5, false,
     [](ScriptCommand& c) {
         std::string e = Numbers(c, 1, 3, -kFarthest, kFarthest, "a world position x y z");
         return e.empty() ? Number(c, c.args[4], 0.0, kFarthest, "a tolerance") : e;
     }},
    {"expect-count", 2, 2, false,
     [](ScriptCommand& c) { return WholeNumber(c, c.args[1], 0, kMaxScriptFrames, "a number of children"); }},
    {"print-pref", 1, 1, false, nullptr},
    {"print-text", 1, 1, false, nullptr},
    {"print-active", 1, 1, false, nullptr},
    {"print-position", 1, 1, false, nullptr},
    {"print-log", 0, 0, false, nullptr},
    {"print-stats", 0, 0, false, nullptr},
};

// Names match exactly, case included. The result points into the constant table and stays valid
// for the whole run.
const Verb* FindVerb(std::string_view name) {
    for (const Verb& v : kVerbs)
        if (name == v.name) return &v;
    return nullptr;
}

// --- Splitting a line -------------------------------------------------------------------------

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A carriage return counts as blank, so lines that end in CRLF read the same as those that end in
// LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads one argument from the front of s: a word, or a "quoted text" that ends the argument.
// An empty token at the end of the line; the complaint for a broken quote.
std::string NextToken(std::string_view& s, std::string& token) {
    s = Trim(s);
    token.clear();
    if (s.empty()) return {};
    if (s.front() != '"') {
        // In a bare word quotes and backslashes are ordinary characters; the escapes are turned
        // just in quoted arguments and in free text.
        std::size_t end = 0;
        while (end < s.size() && !Blank(s[end])) ++end;
        token = std::string(s.substr(0, end));
        s.remove_prefix(end);
        return {};
    }
    std::string raw;
    std::size_t i = 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
        // A backslash takes the next character along, so an escaped quote does not end the text.
        // Both characters stay in raw because Unescape resolves them later: a\"b becomes a"b.
        if (s[i] == '\\' && i + 1 < s.size()) raw += s[i++];
        raw += s[i];
    }
    if (i >= s.size()) return "a quote is not closed";
    s.remove_prefix(i + 1);
    if (!s.empty() && !Blank(s.front())) return "a closing quote must end the argument, found '" + std::string(s) + "'";
    token = Unescape(raw);
    return {};
}

// Reads one line (not blank, not a comment) into cmd; the complaint when it is bad.
std::string ParseLine(std::string_view line, ScriptCommand& cmd) {
    std::string_view rest = line;
    if (std::string e = NextToken(rest, cmd.verb); !e.empty()) return e;
    const Verb* verb = FindVerb(cmd.verb);
    if (!verb) return "unknown command '" + cmd.verb + "'";
    // Stops at the verb's maximum and leaves the remainder in place, to become the free text or
    // the complaint about too many arguments.
    for (int i = 0; i < verb->maxArgs && !Trim(rest).empty(); ++i) {
        std::string token;
        if (std::string e = NextToken(rest, token); !e.empty()) return e;
        cmd.args.push_back(std::move(token));
    }
    std::string_view tail = Trim(rest);
    if (verb->freeText) {
        // Quotes are needed just to keep blanks at the ends; unquoted text runs to the end of the
        // line with its inner blanks intact. Missing text leaves rest empty, which suits
        // expect-text but fails the number check of an int preference.
        if (!tail.empty() && tail.front() == '"') {
            if (std::string e = NextToken(tail, cmd.rest); !e.empty()) return e;
            if (!Trim(tail).empty()) return "a quoted text must end the line, found '" + std::string(Trim(tail)) + "'";
        } else {
            cmd.rest = Unescape(tail);
        }
    } else if (!tail.empty()) {
        return cmd.verb + " takes at most " + std::to_string(verb->maxArgs) + " argument(s), found more: '" +
               std::string(tail) + "'";
    }
    // This count has to come before the check below, since the checks index the arguments without
    // testing how many there are.
    if (static_cast<int>(cmd.args.size()) < verb->minArgs)
        return cmd.verb + " needs " + std::to_string(verb->minArgs) + " argument(s), found " +
               std::to_string(cmd.args.size());
    return verb->check ? verb->check(cmd) : std::string();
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
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        const std::string_view line = Trim(text.substr(0, nl));
        // The last line may have no newline. Adding 1 to npos would wrap to 0, remove nothing and
        // loop forever, so that case removes the whole text.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Counted before blank lines and comments are skipped, so the number in a complaint
        // matches the line in the file.
        ++lineNo;
        // A '#' starts a comment just at the front of a line; after a command it belongs to the
        // arguments.
        if (line.empty() || line.front() == '#') continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (std::string error = ParseLine(line, cmd); !error.empty()) {
            result.error = "line " + std::to_string(lineNo) + ": " + error;
            // The good lines before the bad one are dropped too, so a caller cannot run half a
            // script.
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

}  // namespace app
