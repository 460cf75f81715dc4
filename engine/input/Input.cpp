/*
 * Turns the key, pointer and finger states fed between frames into one stable view per frame, and
 * translates keys to and from their text names. BeginFrame copies the fed states over, so the axis
 * and button queries give the same answer throughout a frame whatever is fed meanwhile. Those
 * queries compare this frame's keys with the previous frame's, so BeginFrame has to run once per
 * frame, before the games read anything.
 */
#include "engine/input/Input.h"

#include <cctype>
#include <string>

namespace engine {

namespace {

struct KeyNameEntry {
    Key key;
    std::string_view name;
};

// Names here must be lower case, because KeyFromName lowers its input before comparing. Letters
// and digits are absent since both lookups compute them.
constexpr KeyNameEntry kNames[] = {
    {Key::Escape, "escape"}, {Key::Space, "space"}, {Key::Return, "return"}, {Key::Tab, "tab"},
    {Key::Backspace, "backspace"}, {Key::Left, "left"}, {Key::Right, "right"}, {Key::Up, "up"},
    {Key::Down, "down"}, {Key::F1, "f1"}, {Key::F2, "f2"}, {Key::F3, "f3"}, {Key::F4, "f4"},
    {Key::F5, "f5"}, {Key::F6, "f6"}, {Key::F7, "f7"}, {Key::F8, "f8"}, {Key::F9, "f9"},
    {Key::F10, "f10"}, {Key::F11, "f11"}, {Key::F12, "f12"}, {Key::LeftShift, "left-shift"},
    {Key::RightShift, "right-shift"}, {Key::LeftControl, "left-control"},
    {Key::RightControl, "right-control"}, {Key::LeftAlt, "left-alt"}, {Key::RightAlt, "right-alt"},
    {Key::MouseLeft, "mouse-left"}, {Key::MouseRight, "mouse-right"}, {Key::MouseMiddle, "mouse-middle"},
};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Relies on A to Z being consecutive in Key: "d" is Key::A + 3. The digits below need the same
    // of Num0 to Num9.
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (lower[0] - 'a'));
    if (lower.size() == 1 && lower[0] >= '0' && lower[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Num0) + (lower[0] - '0'));
    for (const auto& e : kNames)
        if (e.name == lower) return e.key;
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    static const std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    static const std::string_view digits = "0123456789";
    int k = static_cast<int>(key);
    if (k >= static_cast<int>(Key::A) && k <= static_cast<int>(Key::Z))
        return letters.substr(static_cast<std::size_t>(k - static_cast<int>(Key::A)), 1);
    if (k >= static_cast<int>(Key::Num0) && k <= static_cast<int>(Key::Num9))
        return digits.substr(static_cast<std::size_t>(k - static_cast<int>(Key::Num0)), 1);
    for (const auto& e : kNames)
        if (e.key == key) return e.name;
    // Not a name KeyFromName accepts: "none" gives nullopt there, so Key::None does not survive a
    // round trip.
    return "none";
}

float Input::GetAxis(std::string_view name) const {
    // Two keys for one direction count once and opposite directions cancel: Left with A gives -1,
    // Left with D gives 0.
    auto axis = [&](Key neg1, Key neg2, Key pos1, Key pos2) {
        float v = 0.0f;
        if (GetKey(neg1) || GetKey(neg2)) v -= 1.0f;
        if (GetKey(pos1) || GetKey(pos2)) v += 1.0f;
        return v;
    };
    if (name == "Horizontal") return axis(Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return axis(Key::Down, Key::S, Key::Up, Key::W);
    return 0.0f;
}

bool Input::GetButton(std::string_view name) const {
    return name == "Fire1" && (GetKey(Key::MouseLeft) || GetKey(Key::LeftControl));
}

bool Input::GetButtonPressed(std::string_view name) const {
    return name == "Fire1" && (GetKeyPressed(Key::MouseLeft) || GetKeyPressed(Key::LeftControl));
}

// Released on this frame: every key of the button is up now and one of them was held.
bool Input::GetButtonReleased(std::string_view name) const {
    // With the mouse button lifted while left control stays down, GetButton is still true, so no
    // release is reported until control goes up too.
    return name == "Fire1" && !GetButton(name) && (GetKeyReleased(Key::MouseLeft) || GetKeyReleased(Key::LeftControl));
}

void Input::BeginFrame(float realSeconds) {
    // The old state must be saved before held_ is overwritten, or no press or release would ever
    // show. next_ is not cleared, so a key stays held until it is fed as up.
    wasHeld_ = held_;
    held_ = next_;
    pointer_ = nextPointer_;

    // One finger: began on the frame it lands, moved/stationary while held, ended on the
    // frame after it lifts, then gone.
    if (fingerDown_) {
        if (!fingerWasDown_ || touches_.empty() || touches_[0].phase == TouchPhase::Ended) {
            touches_.assign(1, Touch{0, fingerPos_, {}, TouchPhase::Began});
        } else {
            Touch& t = touches_[0];
            // Taken before position is overwritten, otherwise the movement would always be zero.
            t.deltaPosition = fingerPos_ - t.position;
            t.position = fingerPos_;
            t.phase = t.deltaPosition.EqualsZero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
    } else if (fingerWasDown_ && !touches_.empty()) {
        // Lasts one frame: fingerWasDown_ becomes false below, so the next frame without a finger
        // clears the list.
        touches_[0].phase = TouchPhase::Ended;
        touches_[0].deltaPosition = {};
    } else {
        touches_.clear();
    }
    fingerWasDown_ = fingerDown_;
    touchPress_.Update(fingerDown_, fingerPos_, realSeconds);
}

}  // namespace engine
