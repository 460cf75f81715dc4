/*
 * Keeps diagnostic lines in memory and echoes them to standard error. Write has Keep copy the text
 * into the newest block and stores a view of that copy, which Contains later compares.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {
constexpr std::size_t kBlock = 64 << 10;
constexpr std::size_t kLinesAhead = 4096;
}  // namespace

Log::Log() {
    blocks_.reserve(16);
    blocks_.push_back(std::make_unique<char[]>(kBlock));
    lines_.reserve(kLinesAhead);
}

std::string_view Log::Keep(std::string_view text) {
    if (text.empty()) return {};
    if (used_ + text.size() > kBlock) {
        // A text over 64 KiB gets a block of its own size; used_ then exceeds kBlock, so the next
        // text opens another.
        blocks_.push_back(std::make_unique<char[]>(std::max(kBlock, text.size())));
        used_ = 0;
    }
    char* at = blocks_.back().get() + used_;
    std::memcpy(at, text.data(), text.size());
    used_ += text.size();
    return {at, text.size()};
}

void Log::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, Keep(text)});
    if (!echo_) return;
    const char* tag = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
}

bool Log::Contains(std::string_view text, std::size_t from) const {
    for (std::size_t i = from; i < lines_.size(); ++i)
        if (lines_[i].text == text) return true;
    return false;
}

void Log::Clear() {
    lines_.clear();
    // Views taken from earlier lines end here, as the first block is reused.
    blocks_.resize(1);
    used_ = 0;
}

}  // namespace engine
