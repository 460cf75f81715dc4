// The sample ad as the player sees it: a full-screen canvas over everything with a coloured card,
// its title, a big countdown and a close control at the top right.
#include "engine/object/Ref.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "services/ads/AdPresenter.h"

namespace services {

namespace {

constexpr engine::Color kBackdrop = engine::Color::FromHex(0x101018, 0.92f);
constexpr engine::Color kCloseWaiting = engine::Color::FromHex(0x606060, 0.6f);
constexpr engine::Color kCloseReady = engine::Color::FromHex(0xFFFFFF);

engine::UiRect& Rect(engine::GameObject& o) { return o.Add<engine::UiRect>(); }

engine::Label& AddLabel(engine::GameObject& o, std::string_view text, float size) {
    auto& label = o.Add<engine::Label>();
    label.SetText(text);
    label.SetSize(size);
    label.SetAlignH(engine::TextAlignH::Center);
    label.SetAlignV(engine::TextAlignV::Middle);
    label.SetColor(engine::Color::White());
    return label;
}

class CanvasAdPresenter : public AdPresenter {
public:
    ~CanvasAdPresenter() override { Close(); }

    void Open(engine::Runtime& rt, const AdCard& card, Presses presses) override {
        Close();
        baked_ = false;
        engine::GameObject& root = rt.CreateObject(kAdOverlayName);
        rt.KeepAcrossScenes(root);
        auto& canvas = root.Add<engine::Canvas>();
        canvas.sortOrder = 10000;  // over every game and hub canvas, and first to take touches
        const bool landscape = engine::IsLandscape(rt.screen().orientation());
        canvas.referenceSize = landscape ? engine::Vec2{960.0f, 540.0f} : engine::Vec2{540.0f, 960.0f};
        canvas.matchWidthOrHeight = 0.5f;

        // Covers the game so no touch reaches it while the ad is up.
        engine::GameObject& backdrop = rt.CreateObject("Backdrop", &root.transform());
        Rect(backdrop).Stretch();
        backdrop.Add<engine::Image>().SetColor(kBackdrop);

        engine::GameObject& body = rt.CreateObject(kAdCardName, &root.transform());
        Rect(body).Stretch(landscape ? 36.0f : 28.0f);
        body.Add<engine::Image>().SetColor(card.color);
        body.Add<engine::Button>().AddPressBinding(std::move(presses.body));

        engine::GameObject& title = rt.CreateObject(kAdTitleName, &body.transform());
        auto& titleRect = Rect(title);
        titleRect.Anchor({0.5f, 0.8f}, {}, {480.0f, 80.0f});
        titleRect.SetPivot({0.5f, 0.5f});
        AddLabel(title, card.title, 40.0f).SetWrap(true);

        engine::GameObject& count = rt.CreateObject(kAdCountdownName, &body.transform());
        auto& countRect = Rect(count);
        countRect.Anchor({0.5f, 0.45f}, {}, {240.0f, 180.0f});
        countRect.SetPivot({0.5f, 0.5f});
        countdown_ = &AddLabel(count, "", 144.0f);

        engine::GameObject& close = rt.CreateObject(kAdCloseName, &root.transform());
        Rect(close).Anchor({1.0f, 1.0f}, {-12.0f, -12.0f}, {72.0f, 72.0f});
        closeImage_ = &close.Add<engine::Image>();
        closeImage_->SetColor(kCloseWaiting);
        close_ = &close.Add<engine::Button>();
        close_->interactable = false;
        close_->AddPressBinding(std::move(presses.close));
        engine::GameObject& cross = rt.CreateObject("Label", &close.transform());
        Rect(cross).Stretch();
        AddLabel(cross, "X", 44.0f).SetColor(engine::Color::Black());

        root_.Set(&root);
    }

    void ShowCountdown(int secondsLeft) override {
        if (!isOpen()) return;
        countdown_->SetText(secondsLeft > 0 ? std::to_string(secondsLeft) : std::string());
        // The first figure shows with the card: the overlay's texts are baked then, every figure of
        // the countdown with them, so no frame that lays the overlay out renders a glyph.
        if (!baked_) {
            baked_ = true;
            engine::BakeText(root_->runtime(), *root_.Get());
        }
        close_->interactable = secondsLeft <= 0;
        closeImage_->SetColor(close_->interactable ? kCloseReady : kCloseWaiting);
    }

private:
    engine::Label* countdown_ = nullptr;  // under root_: valid while it is open
    engine::Image* closeImage_ = nullptr;
    engine::Button* close_ = nullptr;
    bool baked_ = false;
};

}  // namespace

std::unique_ptr<AdPresenter> MakeCanvasAdPresenter() { return std::make_unique<CanvasAdPresenter>(); }

}  // namespace services
