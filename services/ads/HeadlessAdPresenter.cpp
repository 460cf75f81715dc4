/*
 * Presents an ad as plain engine objects: a root, a card body below it that holds the title and
 * countdown texts, and a close control beside the body. Presses reach the callbacks handed to
 * Open, and the texts can be read back through ShowsText. The close control starts inactive, and
 * ShowCountdown turns it on once no seconds are left.
 */
#include <string>

#include "engine/object/Interact.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Runtime.h"
#include "services/ads/AdPresenter.h"

namespace services {

namespace {

class AdPress : public engine::Behaviour, public engine::Pressable {
public:
    std::function<void()> onPress;
    bool active = true;

    bool Press() override {
        // False tells the caller that the press was not taken.
        if (!isActiveAndEnabled() || !active || !onPress) return false;
        auto f = onPress;  // the press may close the overlay
        f();
        return true;
    }
};

class AdText : public engine::Behaviour, public engine::ShowsText {
public:
    std::string text;
    std::string shownText() const override { return text; }
};

class HeadlessAdPresenter : public AdPresenter {
public:
    ~HeadlessAdPresenter() override { Close(); }

    void Open(engine::Runtime& runtime, const AdCard& card, Presses presses) override {
        // Closes an earlier overlay first, since the child pointers below are about to move to the
        // new one.
        Close();
        engine::GameObject& root = runtime.CreateObject(kAdOverlayName);
        runtime.KeepAcrossScenes(root);
        engine::GameObject& body = runtime.CreateObject(kAdCardName, &root.transform());
        body.Add<AdPress>().onPress = std::move(presses.body);
        runtime.CreateObject(kAdTitleName, &body.transform()).Add<AdText>().text = std::string(card.title);
        countdown_ = &runtime.CreateObject(kAdCountdownName, &body.transform()).Add<AdText>();
        close_ = &runtime.CreateObject(kAdCloseName, &root.transform()).Add<AdPress>();
        close_->onPress = std::move(presses.close);
        close_->active = false;
        root_.Set(&root);
    }
    void ShowCountdown(int secondsLeft) override {
        // The child pointers are not reset when the overlay closes, so they may be followed only
        // while it is open.
        if (!isOpen()) return;
        // With 3 seconds left the text is "3"; at 0 or below it is empty and close accepts
        // presses.
        countdown_->text = secondsLeft > 0 ? std::to_string(secondsLeft) : std::string();
        close_->active = secondsLeft <= 0;
    }

private:
    AdText* countdown_ = nullptr;  // children of root_: valid while it is open
    AdPress* close_ = nullptr;
};

}  // namespace

std::unique_ptr<AdPresenter> MakeHeadlessAdPresenter() { return std::make_unique<HeadlessAdPresenter>(); }

}  // namespace services
