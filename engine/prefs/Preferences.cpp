/*
 * Keeps typed values in memory and has a writer put them on disk. OpenFile locks the folder, loads
 * the file or else its backup, drops values that break their rule, and creates the writer only if
 * nothing forbids saving. Put changes the live map and marks the entry; Save copies marked entries
 * into the saved map under the mutex and hands the writer a snapshot number. Poll later compares
 * the numbers written and failed to set or clear trouble_, so a failure shows only once Poll has
 * run.
 */
#include "engine/prefs/Preferences.h"

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/platform/StdCompat.h"
#include "engine/prefs/PrefsCodec.h"
#include "engine/prefs/PrefsDisk.h"
#include "engine/prefs/PrefsWriter.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Past this the store is still loaded, but someone should know why saves take long.
constexpr std::size_t kLargeStore = 1u << 20;

// Bit-wise for floats, so writing -0.0 over 0.0 still counts as a change.
bool SameValue(const Preferences::Value& a, const Preferences::Value& b) {
    // A new type under the same key is a change, and past this check std::get cannot throw.
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

prefs::KeyType TypeOf(const Preferences::Value& v) {
    if (std::holds_alternative<int32_t>(v)) return prefs::KeyType::Int;
    if (std::holds_alternative<float>(v)) return prefs::KeyType::Float;
    return prefs::KeyType::String;
}

const char* TypeName(prefs::KeyType t) {
    switch (t) {
        case prefs::KeyType::Int: return "an integer";
        case prefs::KeyType::Float: return "a number";
        case prefs::KeyType::String: return "a text";
    }
    return "";
}

std::string Describe(const Preferences::Value& v) {
    struct Show {
        std::string operator()(int32_t i) const { return "the integer " + std::to_string(i); }
        std::string operator()(float f) const {
            char text[32];
            std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
            return std::string("the number ") + text;
        }
        std::string operator()(const std::string& s) const {
            constexpr std::size_t kShown = 40;
            return "the text \"" + s.substr(0, kShown) + (s.size() > kShown ? "...\"" : "\"");
        }
    };
    return std::visit(Show{}, v);
}

std::string DefaultFor(prefs::KeyType t) {
    switch (t) {
        case prefs::KeyType::Int: return "0";
        case prefs::KeyType::Float: return "0.0";
        case prefs::KeyType::String: return "\"\"";
    }
    return "";
}

bool InRange(const Preferences::Value& v, const prefs::KeyRule& rule) {
    // Every int32 and float fits a double exactly, so the bounds are compared without rounding.
    double d = 0.0;
    if (const auto* i = std::get_if<int32_t>(&v)) d = *i;
    else if (const auto* f = std::get_if<float>(&v)) d = *f;
    else return true;
    return d >= rule.min && d <= rule.max;  // false for NaN
}

Preferences::Trouble TroubleOf(int code) {
    switch (code) {
        case EACCES: case EPERM: case EROFS: return Preferences::Trouble::NoPermission;
        case ENOSPC: case EDQUOT: return Preferences::Trouble::DiskFull;
        default: return Preferences::Trouble::Other;
    }
}

}  // namespace

namespace prefs {

const KeyRule* FindRule(KeyRules rules, std::string_view key) {
    // A suffix match does not end the loop, since an exact rule may follow. Suffix rules "Best"
    // and "DayBest" both fit "MyDayBest", and the longer wins; of equal ones the first listed
    // stays.
    const KeyRule* best = nullptr;
    for (const KeyRule& r : rules) {
        if (r.key == key) return &r;
        if (r.suffix && key.ends_with(r.key) && (!best || r.key.size() > best->key.size())) best = &r;
    }
    return best;
}

}  // namespace prefs

Preferences::Preferences() : live_(std::make_unique<prefs::LiveValues>()) {}

Preferences::~Preferences() = default;

std::unique_ptr<Preferences> Preferences::InMemory() { return std::unique_ptr<Preferences>(new Preferences()); }

std::unique_ptr<Preferences> Preferences::OpenFile(fs::path file, Log& log, prefs::KeyRules rules) {
    std::unique_ptr<Preferences> prefs(new Preferences());
    prefs->file_ = std::move(file);
    prefs->log_ = &log;
    prefs->Load(rules);
    prefs->live_->saved = prefs->live_->live;  // what the first save writes besides its changes
    // Load sets trouble_ when the folder is in use elsewhere or the file cannot be read. Without a
    // writer this store cannot overwrite that file, and each Save with changes counts as failed.
    // The copy to saved comes first because the writer is given live_.
    if (prefs->trouble_ == Trouble::None) {
        prefs->writer_ = std::make_unique<prefs::Writer>(
            prefs->file_, prefs::BeforeFirstWrite{prefs->fileIsGood_, prefs->damagedInPlace_, std::move(prefs->owedCopy_)},
            *prefs->live_);
    }
    return prefs;
}

fs::path Preferences::BackupFileFor(const fs::path& file) {
    fs::path backup = file;
    // Appends to the full name: "a.dat" becomes "a.dat.bak".
    backup += ".bak";
    return backup;
}

template <class T>
const T* Preferences::Find(std::string_view key) const {
    const Value* v = Lookup(key);
    // A value of another type gives null, not a conversion: GetInt on a stored text returns 0
    // while HasKey still says true.
    return v ? std::get_if<T>(v) : nullptr;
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

bool Preferences::HasKey(std::string_view key) const { return Lookup(key) != nullptr; }

const Preferences::Value* Preferences::Lookup(std::string_view key) const {
    const auto it = live_->live.find(key);
    return it == live_->live.end() ? nullptr : &it->second.value;
}

void Preferences::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Put(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

// Writing an equal value leaves dirty_ alone, so it causes no save. The live map is changed
// without the mutex, so another thread may read only saved.
void Preferences::Put(std::string_view key, Value value) {
    auto& live = live_->live;
    const auto it = live.find(key);
    if (it == live.end()) {
        live.emplace(key, prefs::LiveValues::Entry{std::move(value), true});
    } else {
        if (SameValue(it->second.value, value)) return;
        it->second = {std::move(value), true};
    }
    dirty_ = true;
}

void Preferences::Save() {
    ++saveCount_;
    // A store without a file has nothing to write, so a Save settles it at once.
    if (file_.empty()) dirty_ = false;
    if (!dirty_) return;
    if (!writer_) {
        ++failedSaves_;  // the file is not ours to write this run; trouble() says why
        return;
    }
    // Should Poll find the last snapshot failed and set dirty_, clearing it below loses nothing:
    // saved still holds those values and goes out with this snapshot.
    Poll();
    {
        std::lock_guard lock(live_->mutex);  // the writer may be copying the saved values
        for (auto& [key, entry] : live_->live) {
            if (!entry.changed) continue;
            entry.changed = false;
            const auto it = live_->saved.find(key);
            if (it == live_->saved.end()) live_->saved.emplace(key, entry);
            else it->second.value = entry.value;
        }
    }
    // Numbers rise by one per snapshot, which lets Poll tell an old failure from a newer success.
    writer_->Hand(++handed_);
    dirty_ = false;
}

bool Preferences::WaitUntilWritten() {
    if (writer_) writer_->Wait();
    Poll();
    // Changes made since the last Save also give false, as this waits but does not save.
    return trouble_ == Trouble::None && !dirty_;
}

void Preferences::Poll() {
    // Every frame from the notice: nothing to do, and nothing allocated, while nothing happened.
    if (!writer_ || writer_->changes() == changesSeen_) return;
    // Read before Take, so a change arriving between the two makes the next Poll look again
    // instead of being missed.
    changesSeen_ = writer_->changes();
    prefs::Writer::Report report = writer_->Take();
    for (auto& [level, line] : report.lines) log_->Write(level, line);
    if (report.failedAt > failedSeen_) {
        failedSeen_ = report.failedAt;
        ++failedSaves_;
        // The newest snapshot failed: the next Save() hands the values again.
        if (report.failedAt == handed_) dirty_ = true;
        // If snapshot 3 failed and 4 was written, the failure is counted but raises no trouble,
        // since 4 held the same values or newer ones. With 3 failed and 2 written, trouble is set;
        // while it lasts, the log gets another line only when the text differs.
        if (report.failedAt > report.written) {
            const std::string text = report.failure.text;
            if (trouble_ == Trouble::None || text != troubleText_) log_->Error("Preferences not saved: " + text);
            trouble_ = TroubleOf(report.failure.code);
            troubleText_ = text;
        }
    }
    // Clears trouble only for a snapshot newer than the last failure. Trouble from loading never
    // gets here, because no writer exists then.
    if (trouble_ != Trouble::None && report.written > failedSeen_) {
        log_->Debug("Preferences saved again to " + file_.string());
        trouble_ = Trouble::None;
        troubleText_.clear();
    }
}

// Just records the trouble; the callers log it. During loading it keeps OpenFile from making a
// writer, so nothing is saved for the rest of the run.
void Preferences::Refuse(Trouble trouble, std::string text) {
    trouble_ = trouble;
    troubleText_ = std::move(text);
}

void Preferences::Load(prefs::KeyRules rules) {
    std::shared_ptr<prefs::FolderLock> lock;
    prefs::DiskError error;
    // A bare file name has no parent, so the current folder is locked.
    const fs::path folder = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
    switch (prefs::FolderLock::Take(folder, lock, error)) {
        case prefs::FolderLock::Result::Held:
            prefs::RemoveLeftoverTemps(file_);  // nobody else can be writing them
            lock_ = std::move(lock);
            break;
        case prefs::FolderLock::Result::Shared:
            lock_ = std::move(lock);
            break;
        case prefs::FolderLock::Result::HeldByAnother:
            log_->Error("Preferences not opened: " + error.text);
            Refuse(Trouble::FolderInUse, error.text);
            return;
        case prefs::FolderLock::Result::Unavailable:
            // Nothing can be written there either; the saves will say so.
            log_->Warning("Preferences folder not locked: " + error.text);
            break;
    }

    const fs::path backup = BackupFileFor(file_);
    const Loaded file = TryLoad(file_, "file", rules);
    if (file == Loaded::Good) {
        fileIsGood_ = true;
        return;
    }
    // The backup is not tried here: trouble_ is set, so the store starts empty and writes nothing.
    if (file == Loaded::Unreadable) return;
    // A missing file next to a backup means an earlier start-up recovered and never saved.
    const Loaded fallback = TryLoad(backup, "backup", rules);
    if (fallback == Loaded::Good) {
        log_->Warning("Preferences restored from backup " + backup.string());
    } else if (file == Loaded::Missing && fallback == Loaded::Missing) {
        log_->Debug("Preferences file not found, starting empty: " + file_.string());
    } else {
        log_->Debug("Preferences starting empty: " + file_.string());
    }
}

Preferences::Loaded Preferences::TryLoad(const fs::path& path, std::string_view what, prefs::KeyRules rules) {
    std::string text;
    prefs::DiskError error;
    const prefs::ReadResult read = prefs::ReadWholeFile(path, text, error);
    if (read == prefs::ReadResult::Missing) return Loaded::Missing;
    if (read == prefs::ReadResult::Unreadable) {
        // Not damage: it may be perfectly good, so it is neither moved nor written over.
        log_->Warning("Preferences " + std::string(what) + " cannot be read (" + error.text +
                      "); it is left as it is" + (path == file_ ? " and nothing is saved in this run" : ""));
        // An unreadable backup does not forbid saving; only the main file does.
        if (path == file_) Refuse(Trouble::FileUnreadable, error.text + ", left as it was");
        return Loaded::Unreadable;
    }
    if (text.size() > kLargeStore)
        log_->Warning("Preferences " + std::string(what) + " " + path.string() + " is large (" +
                      std::to_string(text.size() >> 20) + " MB); loaded as it is");
    std::string reason;
    std::vector<std::string> repeated;
    if (auto values = prefs::Decode(text, reason, &repeated)) {
        // emplace does not replace, and a damaged file adds nothing before its backup is tried, so
        // values of the two never mix.
        for (auto& [key, value] : *values) live_->live.emplace(key, prefs::LiveValues::Entry{std::move(value)});
        DropBrokenRules(path, text, rules, repeated);
        return Loaded::Good;
    }
    // Records that the damaged file still sits at the path to be written, which the writer is told
    // through BeforeFirstWrite.
    if (!SetAside(path, what, reason) && path == file_) damagedInPlace_ = true;
    return Loaded::Damaged;
}

void Preferences::DropBrokenRules(const fs::path& path, const std::string& text, prefs::KeyRules rules,
                                  const std::vector<std::string>& repeated) {
    bool keepAside = !repeated.empty();
    for (const std::string& key : repeated)
        log_->Warning("Preferences key \"" + key + "\" is written twice in " + path.string() + "; the last one is used");
    {
        auto& map = live_->live;
        for (auto it = map.begin(); it != map.end();) {
            const prefs::KeyRule* rule = prefs::FindRule(rules, it->first);
            const Value& value = it->second.value;
            const bool typeOk = !rule || TypeOf(value) == rule->type;
            // Keys without a rule are kept. The type is checked first, so a text under a number's
            // rule is reported as the wrong type; InRange alone would pass it.
            if (!rule || (typeOk && InRange(value, *rule))) {
                ++it;
                continue;
            }
            const std::string why = typeOk ? "out of range" : "not " + std::string(TypeName(rule->type));
            log_->Warning("Preferences key \"" + std::string(it->first) + "\" holds " + Describe(value) + " (" + why +
                          "); it reads as absent (" + DefaultFor(rule->type) + ")");
            // The key is copied out before erase destroys it, and erase gives the next entry to go
            // on with.
            damaged_.emplace(it->first);
            it = map.erase(it);
            keepAside = true;
        }
    }
    if (!keepAside) return;
    // The file as found stays on the disk, whatever the saves do with what was readable.
    prefs::DiskError error;
    const fs::path aside = prefs::CopyAside(path, text, error);
    if (aside.empty()) {
        log_->Error("Preferences file " + path.string() + " could not be copied aside (" + error.text +
                    "); it is not replaced until it is");
        // The whole text is kept in memory; OpenFile passes it to the writer as a copy still owed
        // before the first write.
        owedCopy_ = text;
    } else {
        log_->Warning("Preferences file " + path.string() + " as found is kept at " + aside.string());
    }
}

// True means the path is free again. MoveAside reports failure as an empty path with the reason in
// error.
bool Preferences::SetAside(const fs::path& path, std::string_view what, std::string_view reason) {
    prefs::DiskError error;
    const fs::path aside = prefs::MoveAside(path, error);
    const std::string head = "Preferences " + std::string(what) + " " + path.string() + " is damaged (" + std::string(reason) + ")";
    if (aside.empty()) {
        log_->Error(head + " and could not be moved aside: " + error.text);
        return false;
    }
    log_->Warning(head + "; moved it to " + aside.string());
    return true;
}

}  // namespace engine
