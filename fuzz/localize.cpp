// A localization table as an edit could leave it: loaded, then every text filled into labels in
// every language the store could name, as the hub and the games do (labels on objects of a
// running scene, filled each time their object is switched on).
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/AllMaster.h"
#include "core/GameSettings.h"
#include "core/Localize.h"
#include "engine/platform/Log.h"
#include "engine/runtime/Runtime.h"
#include "fuzz/FuzzFolder.h"

namespace {

engine::Runtime& QuietRuntime() {
    static const std::unique_ptr<engine::Runtime> rt = [] {
        engine::RuntimeOptions o;
        o.memoryPreferences = true;
        o.echoLog = false;
        return std::make_unique<engine::Runtime>(o);
    }();
    return *rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log log;
    log.SetEcho(false);
    const core::GameSettings table = core::GameSettings::Load(fuzz::WriteFile("localization.json", fuzz::Bytes(data, size)), log);
    // Damage leaves an empty table, never a half-filled one.
    if (table.keys.size() != table.Text.size()) std::abort();
    for (const std::string& key : table.keys)
        if (table.NumberOf(key) < 0) std::abort();

    engine::Runtime& rt = QuietRuntime();
    core::AllMaster master;
    master.GS = &table;
    *core::AllMaster::master = &master;
    engine::GameObject& plainObject = rt.CreateObject("plain");
    engine::GameObject& fieldObject = rt.CreateObject("field");
    plainObject.SetActive(false);
    fieldObject.SetActive(false);
    auto& label = plainObject.Add<engine::Label>();
    auto& fieldLabel = fieldObject.Add<engine::DistanceFieldLabel>();
    auto& plain = plainObject.Add<core::LocalizeText>();
    auto& field = fieldObject.Add<core::LocalizeTextProUI>();
    const int32_t count = static_cast<int32_t>(table.Text.size());
    for (int32_t language = -1; language <= 7; ++language) {
        master.Language = language;
        for (int32_t text = -1; text <= count; ++text) {
            // Outside the table or the seven languages a label shows nothing, in no font.
            const bool known = language >= 0 && language < 7 && text >= 0 && text < count;
            plain.TextNumber = field.TextNumber = text;
            plainObject.SetActive(true);
            fieldObject.SetActive(true);
            if (label.text() != master.GetText(text) || fieldLabel.text() != label.text()) std::abort();
            if (!known && !(label.text().empty() && label.font().empty() && fieldLabel.font().empty())) std::abort();
            plainObject.SetActive(false);
            fieldObject.SetActive(false);
        }
    }
    rt.Remove(plainObject);
    rt.Remove(fieldObject);
    rt.Frame(0.02f);  // the removals land at the end of a frame
    *core::AllMaster::master = nullptr;
    return 0;
}
