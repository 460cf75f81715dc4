/*
 * Watches the preference store's count of failed saves and raises a banner with the reason when
 * that count changes. Build creates the objects and hands the panel and label to the behaviour,
 * which sits on the root, so hiding the panel does not switch off the code that must show it
 * again.
 */
#include "core/SaveNotice.h"

#include "core/AllMaster.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

const char* ReasonKey(engine::Preferences::Trouble trouble) {
    using T = engine::Preferences::Trouble;
    // Reasons without a text of their own leave the switch and share the general one.
    switch (trouble) {
        case T::NoPermission: return "save_reason_permission";
        case T::DiskFull: return "save_reason_full";
        case T::FileUnreadable: return "save_reason_unreadable";
        case T::None:
        case T::FolderInUse:
        case T::Other: break;
    }
    return "save_reason_other";
}

}  // namespace

std::string SaveNotice::TextFor(const AllMaster& master, engine::Preferences::Trouble trouble) {
    if (!master.GS) return {};
    return master.GetText(master.GS->NumberOf("save_failed")) + ": " +
           master.GetText(master.GS->NumberOf(ReasonKey(trouble)));
}

void SaveNotice::OnFrame() {
    engine::Preferences& p = prefs();
    // Polled before the count is read, so a change the poll makes to it is noticed in this same
    // frame.
    p.Poll();
    const double now = time().realTime;
    // Several failures between two frames give one notice. A failure while the banner is up
    // rewrites it and restarts its time: raised at 10.0 and again at 12.0, it hides at 16.0.
    if (p.failedSaves() != seen_) {
        seen_ = p.failedSaves();
        const AllMaster* master = *AllMaster::master;
        if (Message && master) {
            Message->SetText(TextFor(*master, p.trouble()));
            // Without a table the number is -1, GetFont has no entry to give, and the label gets
            // an empty font name.
            Message->SetFont(master->GetFont(master->GS ? master->GS->NumberOf("save_failed") : -1).value_or(""));
            Message->SetLanguage(master->Language);
        }
        hideAt_ = now + kShownSeconds;
        if (Panel) Panel->SetActive(true);
    } else if (Panel && Panel->IsActive() && now >= hideAt_) {
        Panel->SetActive(false);
    }
}

SaveNotice& SaveNotice::Build(engine::GameObject& parent) {
    engine::Runtime& rt = parent.runtime();
    engine::GameObject& root = rt.CreateObject("SaveNotice", &parent.transform());
    auto& canvas = root.Add<engine::Canvas>();
    canvas.sortOrder = 1000;  // over every scene's own UI
    canvas.matchWidthOrHeight = 0.5f;  // the same size in portrait and landscape
    auto& notice = root.Add<SaveNotice>();

    engine::GameObject& panel = rt.CreateObject("Panel", &root.transform());
    panel.Add<engine::UiRect>().Anchor({0.5f, 1.0f}, {0.0f, -16.0f}, {500.0f, 64.0f});
    auto& back = panel.Add<engine::Image>();
    back.SetColor(engine::Color(0.55f, 0.08f, 0.08f, 0.92f));
    back.SetRaycastTarget(false);

    engine::GameObject& message = rt.CreateObject("Message", &panel.transform());
    message.Add<engine::UiRect>().Stretch(8.0f);
    auto& label = message.Add<engine::Label>();
    label.SetSize(18.0f);
    label.SetWrap(true);
    label.SetAutoShrink(true);
    label.SetAlignH(engine::TextAlignH::Center);
    label.SetAlignV(engine::TextAlignV::Middle);
    label.SetColor(engine::Color::White());

    notice.Panel = &panel;
    notice.Message = &label;
    // Starts hidden; the first change in the failure count turns it on.
    panel.SetActive(false);
    return notice;
}

}  // namespace core
