#pragma once
// Small pieces the hub's screens are made of: rounded panels, a vertical list, one-of-many
// toggles, and builder helpers for labels and buttons.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiGraphic.h"

namespace engine {
class Button;
class GameObject;
class Label;
class Runtime;
class Toggle;
class Transform;
class UiRect;
}  // namespace engine

namespace home {

// A panel with round corners (radius in reference pixels) and an optional soft drop shadow.
class RoundedImage : public engine::UiGraphic {
public:
    float radius() const { return radius_; }
    void SetRadius(float r) { Set(radius_, r); }
    bool shadow() const { return shadow_; }
    void SetShadow(bool on) { Set(shadow_, on); }
    void Emit(const engine::Rect& rect, engine::Vec2 scale, engine::UiEmit& out) override;

private:
    float radius_ = 16.0f;
    bool shadow_ = false;
};

// Stacks its active children from the top down in sibling order, so moving a child in the
// order moves it on the screen.
class VerticalStack : public engine::Behaviour {
public:
    float spacing = 12.0f;
    float top = 0.0f;
    void OnLateFrame() override;
};

// Makes the toggles one-of-many: switching one on switches the others off, and the one that
// is on stays on when pressed again. Added before any other binding of the toggles.
void MakeExclusive(const std::vector<engine::Toggle*>& toggles);

// --- Builder helpers ------------------------------------------------------------------------
struct TextStyleSpec {
    float size = 22.0f;
    engine::Color color = engine::Color::White();
    engine::TextAlignH alignH = engine::TextAlignH::Center;
    engine::TextAlignV alignV = engine::TextAlignV::Middle;
    bool wrap = false;
};

class Ui {
public:
    explicit Ui(engine::Runtime& rt) : rt_(rt) {}

    // An element placed at one anchor point of its parent (pivot there too).
    engine::GameObject& Element(engine::Transform& parent, std::string name, engine::Vec2 anchor, engine::Vec2 offset,
                                engine::Vec2 size);
    // An element filling its parent less an inset.
    engine::GameObject& Fill(engine::Transform& parent, std::string name, float inset = 0.0f);
    RoundedImage& Panel(engine::GameObject& o, engine::Color color, float radius, bool shadow = false);
    // A label whose text comes from the localization table's key, filled on each showing.
    engine::Label& Text(engine::GameObject& o, std::string_view key, const TextStyleSpec& style);
    // A label with a fixed text (numbers, symbols, language names).
    engine::Label& Plain(engine::GameObject& o, std::string text, const TextStyleSpec& style);
    // A rounded button with a localized caption (empty key: no caption).
    engine::Button& Button(engine::Transform& parent, std::string name, engine::Vec2 anchor, engine::Vec2 offset,
                           engine::Vec2 size, engine::Color color, std::string_view key, std::function<void()> onPress,
                           float textSize = 22.0f);
    // A dimmed full-screen backdrop that takes every touch, with a centred card on it; returns
    // the card. The dialog object starts hidden.
    engine::GameObject& Dialog(engine::Transform& parent, std::string name, engine::Vec2 cardSize,
                               engine::GameObject** dialogOut);
    // A switch: a rounded track with a knob that shows the value.
    engine::Toggle& Switch(engine::Transform& parent, std::string name, engine::Vec2 anchor, engine::Vec2 offset);
    // A row choice with a check mark and a fixed caption.
    engine::Toggle& Choice(engine::Transform& parent, std::string name, engine::Vec2 anchor, engine::Vec2 offset,
                           engine::Vec2 size, std::string caption);

    static int NumberOf(std::string_view key);

private:
    engine::Runtime& rt_;
};

}  // namespace home
