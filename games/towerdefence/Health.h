#pragma once
// Health counters. A counter at 0 or below only re-tags its object; whatever watches the tag
// reacts. There is no lower bound: more damage drives the count further down.
#include <cstdint>
#include <string_view>

#include "engine/object/Behaviour.h"

namespace games::towerdefence {

// A castle's, tower's or tank's health; "Castle_Destroyed" at zero.
class TowerHP : public engine::Behaviour {
public:
    int32_t CastleHp = 20;
    TowerHP();
    void Dmg_2(int32_t DMG_2count) { CastleHp -= DMG_2count; }
    // A pooled unit comes back with the health and tag it was built with.
    void OnWake() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    int32_t full_ = 0;
    std::string_view tag_;  // tags are kept for the run
};

// An insect's (or enemy tank's) health; "Dead" at zero.
class EnemyHp : public engine::Behaviour {
public:
    int32_t EnemyHP = 30;
    EnemyHp();
    void Dmg(int32_t DMGcount) { EnemyHP -= DMGcount; }
    void OnWake() override;
    void OnEnabled() override;
    void OnFrame() override;

private:
    int32_t full_ = 0;
    std::string_view tag_;  // tags are kept for the run
};

}  // namespace games::towerdefence
