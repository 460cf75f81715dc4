#pragma once
// What a player (or a script playing as one) can do with an object: read the text it shows,
// press it. The UI's labels and buttons implement these.
#include <string>

namespace engine {

class ShowsText {
public:
    virtual ~ShowsText() = default;
    virtual std::string shownText() const = 0;
};

class Pressable {
public:
    virtual ~Pressable() = default;
    // False when the control would not take a press now (hidden, not interactable).
    virtual bool Press() = 0;
};

}  // namespace engine
