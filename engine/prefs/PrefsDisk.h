#pragma once
// File steps for the preferences: reading, replacing durably, and moving damaged files aside.
// Errors come back as text for the log; nothing here throws.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::prefs {

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::filesystem::path& file, std::string& text, std::string& error);

// Temp file in the same folder, fsync, rename over `file`, fsync the folder. When `backup`
// is given the current `file` becomes it first, so one good copy survives any crash.
// Creates the folder if needed.
bool WriteDurably(const std::filesystem::path& file, std::string_view text,
                  const std::filesystem::path* backup, std::string& error);

// Renames `file` to "<file>.damaged-YYYYMMDD-HHMMSS" (plus "-2", "-3"... when that exists)
// and returns the new path, or an empty path when the rename failed.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::prefs
