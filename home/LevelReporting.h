#pragma once
// One analytics level-start event when a game scene starts, one level-end event when it ends.
#include <string_view>

#include "engine/object/Behaviour.h"

namespace home {

// The titles sent as level names.
enum class GameTitle {
    GameOne,
    GameTwo,
    GameThree,
    GameFour,
    GameFive,
    GameSix,
    GameSeven,
    GameEight,
    GameTen,
    Island,
    TowerDefence,
};

std::string_view TitleName(GameTitle title);

class LevelReporting : public engine::Behaviour {
public:
    GameTitle gg = GameTitle::GameOne;

    void OnStart() override;
    // The end event carries the name of this component's object.
    void OnRemoved() override;
};

}  // namespace home
