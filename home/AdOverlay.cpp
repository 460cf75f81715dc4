/*
 * Draws a rewarded ad as ordinary UI objects on a canvas of its own. Open builds the whole tree
 * and hands the press callbacks to the buttons, ShowCountdown updates the number and unlocks the
 * close button, and Close removes the tree. The presenter keeps no timer: the seconds come in from
 * the caller. The raw child pointers are usable only while root_ resolves, so isOpen is checked
 * before they are touched.
 */
#include "home/AdOverlay.h"

#include "engine/object/Ref.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "home/Widgets.h"

namespace home {

namespace {

using engine::Color;
using engine::GameObject;

class DrawnAdPresenter : public services::AdPresenter {
public:
    // The root is kept across scenes, so no scene change would remove it once the presenter is
    // gone.
    ~DrawnAdPresenter() override { Close(); }

    void Open(engine::Runtime& rt, const services::AdCard& card, Presses presses) override {
        // An ad still open is removed first, so this presenter never has two trees and the child
        // pointers belong to the newest one.
        Close();
        Ui ui(rt);
        GameObject& root = rt.CreateObject(services::kAdOverlayName);
        rt.KeepAcrossScenes(root);
        auto& canvas = root.Add<engine::Canvas>();
        // Canvases with a lower order are drawn beneath the ad.
        canvas.sortOrder = 100;
        canvas.matchWidthOrHeight = 0.5f;
        GameObject& back = ui.Fill(root.transform(), "Backdrop");
        back.Add<engine::Image>().color = Color::FromHex(0x0B0F1E);
        back.Add<engine::Button>();  // nothing behind the ad takes a touch

        GameObject& body = ui.Element(root.transform(), services::kAdCardName, {0.5f, 0.5f}, {0.0f, 20.0f},
                                      {440.0f, 620.0f});
        ui.Panel(body, card.color, 32.0f, true);
        body.Add<engine::Button>().AddPressBinding(std::move(presses.body));
        TextStyleSpec title;
        title.size = 34.0f;
        title.wrap = true;
        ui.Plain(ui.Element(body.transform(), services::kAdTitleName, {0.5f, 1.0f}, {0.0f, -60.0f}, {380.0f, 120.0f}),
                 card.title, title);
        GameObject& ring = ui.Element(body.transform(), "Ring", {0.5f, 0.5f}, {0.0f, -40.0f}, {180.0f, 180.0f});
        // The ring lies over the card, so it must not catch presses meant for the card's button.
        ui.Panel(ring, Color(1, 1, 1, 0.22f), 90.0f).raycastTarget = false;
        TextStyleSpec count;
        count.size = 96.0f;
        countdown_ = &ui.Plain(ui.Element(body.transform(), services::kAdCountdownName, {0.5f, 0.5f},
                                          {0.0f, -40.0f}, {180.0f, 180.0f}),
                               "", count);

        GameObject& close = ui.Element(root.transform(), services::kAdCloseName, {1.0f, 1.0f}, {-20.0f, -20.0f},
                                       {64.0f, 64.0f});
        closeLook_ = &ui.Panel(close, Color(1, 1, 1, 0.25f), 32.0f);
        closeButton_ = &close.Add<engine::Button>();
        // Stays locked until ShowCountdown is called with zero or less.
        closeButton_->interactable = false;
        closeButton_->AddPressBinding(std::move(presses.close));
        TextStyleSpec x;
        x.size = 30.0f;
        ui.Plain(ui.Fill(close.transform(), "Mark"), "✕", x);
        root_.Set(&root);
    }

    void ShowCountdown(int secondsLeft) override {
        // Once the root is gone, countdown_, closeButton_ and closeLook_ point at removed
        // children.
        if (!isOpen()) return;
        // With 3 left the label reads "3"; at 0 it goes empty, and the close button unlocks and
        // brightens in the same call.
        countdown_->text = secondsLeft > 0 ? std::to_string(secondsLeft) : std::string();
        closeButton_->interactable = secondsLeft <= 0;
        closeLook_->color = secondsLeft <= 0 ? Color(1, 1, 1, 0.9f) : Color(1, 1, 1, 0.25f);
    }

    void Close() override {
        // The root may already be gone or on its way out, so Close can be called repeatedly
        // without removing it twice.
        if (GameObject* root = root_.Get(); root && !root->removing()) root->runtime().Remove(*root);
        root_.Set(nullptr);
    }

    bool isOpen() const override {
        GameObject* root = root_.Get();
        return root && !root->removing();
    }

private:
    engine::Ref<GameObject> root_;
    engine::Label* countdown_ = nullptr;  // children of root_: valid while it is open
    engine::Button* closeButton_ = nullptr;
    RoundedImage* closeLook_ = nullptr;
};

}  // namespace

std::unique_ptr<services::AdPresenter> MakeDrawnAdPresenter() { return std::make_unique<DrawnAdPresenter>(); }

}  // namespace home
