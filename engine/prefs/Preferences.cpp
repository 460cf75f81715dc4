#include "engine/prefs/Preferences.h"

#include <bit>

#include "engine/platform/Log.h"
#include "engine/prefs/PrefsCodec.h"
#include "engine/prefs/PrefsDisk.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Bit-wise for floats, so writing -0.0 over 0.0 still counts as a change.
bool SameValue(const Preferences::Value& a, const Preferences::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

std::unique_ptr<Preferences> Preferences::InMemory() { return std::unique_ptr<Preferences>(new Preferences()); }

std::unique_ptr<Preferences> Preferences::OpenFile(fs::path file, Log& log) {
    std::unique_ptr<Preferences> prefs(new Preferences());
    prefs->file_ = std::move(file);
    prefs->log_ = &log;
    prefs->Load();
    return prefs;
}

fs::path Preferences::BackupFileFor(const fs::path& file) {
    fs::path backup = file;
    backup += ".bak";
    return backup;
}

template <class T>
const T* Preferences::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int32_t Preferences::GetInt(std::string_view key) const {
    const auto* v = Find<int32_t>(key);
    return v ? *v : 0;
}

float Preferences::GetFloat(std::string_view key) const {
    const auto* v = Find<float>(key);
    return v ? *v : 0.0f;
}

std::string Preferences::GetString(std::string_view key) const {
    const auto* v = Find<std::string>(key);
    return v ? *v : std::string();
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

const Preferences::Value* Preferences::Lookup(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void Preferences::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Put(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

void Preferences::Put(std::string_view key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (!SameValue(it->second, value)) {
        it->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

void Preferences::Save() {
    ++saveCount_;
    if (file_.empty()) dirty_ = false;
    if (!dirty_) return;

    if (damagedInPlace_) {
        if (!SetAside(file_, "file", "found at start-up")) {
            log_->Error("Preferences not saved: the damaged file is still at " + file_.string());
            return;
        }
        damagedInPlace_ = false;
    }
    std::string error;
    const fs::path backup = BackupFileFor(file_);
    if (!prefs::WriteDurably(file_, prefs::Encode(values_), fileIsGood_ ? &backup : nullptr, error)) {
        log_->Error("Preferences not saved: " + error);
        return;
    }
    fileIsGood_ = true;
    dirty_ = false;
}

void Preferences::Load() {
    const fs::path backup = BackupFileFor(file_);
    const Loaded file = TryLoad(file_, "file");
    if (file == Loaded::Good) {
        fileIsGood_ = true;
        return;
    }
    // A missing file next to a backup means an earlier start-up recovered and never saved.
    const Loaded fallback = TryLoad(backup, "backup");
    if (fallback == Loaded::Good) {
        log_->Warning("Preferences restored from backup " + backup.string());
    } else if (file == Loaded::Missing && fallback == Loaded::Missing) {
        log_->Debug("Preferences file not found, starting empty: " + file_.string());
    } else {
        log_->Debug("Preferences starting empty: " + file_.string());
    }
}

Preferences::Loaded Preferences::TryLoad(const fs::path& path, std::string_view what) {
    std::string text, reason;
    const prefs::ReadResult read = prefs::ReadWholeFile(path, text, reason);
    if (read == prefs::ReadResult::Missing) return Loaded::Missing;
    if (read == prefs::ReadResult::Ok) {
        if (auto values = prefs::Decode(text, reason)) {
            values_ = std::move(*values);
            return Loaded::Good;
        }
    }
    if (!SetAside(path, what, reason) && path == file_) damagedInPlace_ = true;
    return Loaded::Damaged;
}

bool Preferences::SetAside(const fs::path& path, std::string_view what, std::string_view reason) {
    std::string error;
    const fs::path aside = prefs::MoveAside(path, error);
    const std::string head = "Preferences " + std::string(what) + " " + path.string() + " is damaged (" + std::string(reason) + ")";
    if (aside.empty()) {
        log_->Error(head + " and could not be moved aside: " + error);
        return false;
    }
    log_->Warning(head + "; moved it to " + aside.string());
    return true;
}

}  // namespace engine
