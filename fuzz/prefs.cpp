// A preference store as a damaged disk, an old version or a hand edit could leave it. The bytes
// are the file; after the first NUL byte they are its backup instead. The codec must read back
// what it wrote; the loader must start, and whatever it handed out must survive a save.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/PrefsCodec.h"
#include "fuzz/FuzzFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

bool Same(const Preferences::Value* a, const Preferences::Value* b) {
    if (!a || !b) return a == b;
    if (a->index() != b->index()) return false;
    if (const float* f = std::get_if<float>(a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(*b));
    return *a == *b;
}

// Encoding what was decoded must decode to the same values.
void CheckRoundTrip(const Preferences::Values& values) {
    const std::string text = engine::prefs::Encode(values);
    std::string reason;
    const auto again = engine::prefs::Decode(text, reason);
    if (!again || again->size() != values.size()) std::abort();
    for (const auto& [key, value] : values) {
        const auto it = again->find(key);
        if (it == again->end() || !Same(&value, &it->second)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Bytes(data, size);
    const std::size_t cut = bytes.find('\0');
    const std::string_view fileText = bytes.substr(0, cut);
    const std::optional<std::string_view> backupText =
        cut == std::string_view::npos ? std::nullopt : std::optional(bytes.substr(cut + 1));

    // The keys either copy could hold, to compare the store before and after a save.
    std::vector<std::string> keys;
    for (const std::optional<std::string_view> text : {std::optional(fileText), backupText}) {
        std::string reason;
        if (!text) continue;
        if (const auto values = engine::prefs::Decode(*text, reason)) {
            CheckRoundTrip(*values);
            for (const auto& entry : *values) keys.push_back(entry.first);
        }
    }

    const fs::path folder = fuzz::Folder() / "store";
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path file = folder / "preferences.json";
    fuzz::WriteFile("store/preferences.json", fileText);
    if (backupText) fuzz::WriteFile("store/preferences.json.bak", *backupText);

    engine::Log log;
    log.SetEcho(false);
    constexpr const char* kMark = "fuzz.saved";
    std::vector<std::optional<Preferences::Value>> before;
    {
        const auto prefs = Preferences::OpenFile(file, log);
        for (const std::string& key : keys) {
            const Preferences::Value* v = prefs->Lookup(key);
            before.push_back(v ? std::optional(*v) : std::nullopt);
        }
        prefs->SetInt(kMark, 1);
        prefs->Save();
    }
    const auto reopened = Preferences::OpenFile(file, log);
    if (reopened->GetInt(kMark) != 1) std::abort();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == kMark) continue;
        const Preferences::Value* was = before[i] ? &*before[i] : nullptr;
        if (!Same(was, reopened->Lookup(keys[i]))) std::abort();
    }
    return 0;
}
