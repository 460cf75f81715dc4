#pragma once
// The debug log: fixed English lines for diagnostics. Lines are printed and kept in memory,
// so tests and scripts can ask what was written.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string_view text;  // kept by the log for as long as the line is
};

class Log {
public:
    Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    const std::vector<LogLine>& Lines() const { return lines_; }
    // True when a line equal to text was written at index `from` or later.
    bool Contains(std::string_view text, std::size_t from = 0) const;
    void Clear();

    // Printing to standard error is on by default; tests may turn it off.
    void SetEcho(bool echo) { echo_ = echo; }

private:
    std::string_view Keep(std::string_view text);

    // The lines' text, in blocks that never move: a line written in play takes no allocation
    // until a block is full.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = 0;  // of the newest block
    std::vector<LogLine> lines_;
    bool echo_ = true;
};

}  // namespace engine
