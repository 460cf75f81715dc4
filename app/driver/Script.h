#pragma once
// The automation script: one command a line, '#' starts a comment. Scripts drive the app as a
// player would (keys, touches, tilt, presses, gaze) and check what the player would see.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // split at blanks; "double quotes" keep blanks, \n and \" work inside
    std::string rest;               // the text after the verb's fixed arguments (expect-text, expect-log)
    std::vector<double> numbers;    // the line's numbers in order, read and range-checked with the line
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." for the first bad line; empty when all is well
};

// The most one command may run: frames, and seconds of script time.
inline constexpr int kMaxScriptFrames = 1'000'000;
inline constexpr double kMaxScriptSeconds = 3600.0;

// Checks every line, its arguments and their ranges before anything runs, so a typo at the end
// does not waste a long run.
ScriptParse ParseScript(std::string_view text);

// Turns \n, \t, \" and \\ into the characters they stand for.
std::string Unescape(std::string_view text);

}  // namespace app
