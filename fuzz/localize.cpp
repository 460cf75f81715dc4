// A localization table as an edit could leave it: loaded, then every text filled into labels in
// every language the store could name, as the hub and the games do.
#include <cstdint>
#include <cstdlib>

#include "core/AllMaster.h"
#include "core/GameSettings.h"
#include "core/Localize.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log log;
    log.SetEcho(false);
    const core::GameSettings table = core::GameSettings::Load(fuzz::WriteFile("localization.json", fuzz::Bytes(data, size)), log);
    // Damage leaves an empty table, never a half-filled one.
    if (table.keys.size() != table.Text.size()) std::abort();
    for (const std::string& key : table.keys)
        if (table.NumberOf(key) < 0) std::abort();

    core::AllMaster master;
    master.GS = &table;
    *core::AllMaster::master = &master;
    engine::Label label;
    engine::DistanceFieldLabel fieldLabel;
    core::LocalizeText plain;
    core::LocalizeTextProUI field;
    plain.TextView = &label;
    field.TextView = &fieldLabel;
    const int32_t count = static_cast<int32_t>(table.Text.size());
    for (int32_t language = -1; language <= 7; ++language) {
        master.Language = language;
        for (int32_t text = -1; text <= count; ++text) {
            // Outside the table or the seven languages a label shows nothing, in no font.
            const bool known = language >= 0 && language < 7 && text >= 0 && text < count;
            plain.TextNumber = field.TextNumber = text;
            plain.OnEnabled();
            field.OnEnabled();
            if (label.text != master.GetText(text) || fieldLabel.text != label.text) std::abort();
            if (!known && !(label.text.empty() && label.font.empty() && fieldLabel.font.empty())) std::abort();
        }
    }
    *core::AllMaster::master = nullptr;
    return 0;
}
