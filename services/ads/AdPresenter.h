#pragma once
// What shows a local ad on the screen. The ad service runs the countdown and raises the events;
// a presenter only shows the card and reports presses.
//
// Objects, for scripts (kept across scenes while the ad is up):
//   RewardedAd            the full-screen overlay (with the canvas presenter: a Canvas, and
//                         RewardedAd/Backdrop covering the game)
//   RewardedAd/Card       the card body; pressing it is a click on the ad
//   RewardedAd/Card/Title "Sample reward video"
//   RewardedAd/Card/Countdown  whole seconds left, empty once the countdown ends
//   RewardedAd/Close      takes a press only once the countdown has ended
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/object/Ref.h"

namespace engine {
class Runtime;
}

namespace services {

struct AdCard {
    std::string_view title;  // a text of the service's own, kept for the run
    engine::Color color;
};

class AdPresenter {
public:
    struct Presses {
        std::function<void()> body;
        std::function<void()> close;  // only while the close control is active
    };

    virtual ~AdPresenter() = default;
    virtual void Open(engine::Runtime& runtime, const AdCard& card, Presses presses) = 0;
    // Whole seconds left; 0 ends the countdown and makes the close control active.
    virtual void ShowCountdown(int secondsLeft) = 0;
    // Takes the overlay away; an overlay removed some other way counts as closed too.
    void Close();
    bool isOpen() const;

protected:
    // The overlay's root object, kept across scenes while the ad is up.
    engine::Ref<engine::GameObject> root_;
};

// Names of the overlay's objects.
inline constexpr const char* kAdOverlayName = "RewardedAd";
inline constexpr const char* kAdCardName = "Card";
inline constexpr const char* kAdTitleName = "Title";
inline constexpr const char* kAdCountdownName = "Countdown";
inline constexpr const char* kAdCloseName = "Close";

// The full-screen card on a canvas over everything; the default.
std::unique_ptr<AdPresenter> MakeCanvasAdPresenter();
// The same objects with plain pressable and text components and nothing drawn.
std::unique_ptr<AdPresenter> MakeHeadlessAdPresenter();

}  // namespace services
