#include "games/towerdefence/Health.h"

#include "engine/object/GameObject.h"

namespace games::towerdefence {

// Made with the scene: the tag a fall gives in play is kept by then.
TowerHP::TowerHP() { engine::GameObject::KeepTag("Castle_Destroyed"); }

void TowerHP::OnWake() {
    full_ = CastleHp;
    tag_ = gameObject().tag();
}

void TowerHP::OnEnabled() {
    CastleHp = full_;
    gameObject().SetTag(tag_);
}

void TowerHP::OnFrame() {
    if (CastleHp <= 0 && !gameObject().CompareTag("Castle_Destroyed")) gameObject().SetTag("Castle_Destroyed");
}

EnemyHp::EnemyHp() { engine::GameObject::KeepTag("Dead"); }

void EnemyHp::OnWake() {
    full_ = EnemyHP;
    tag_ = gameObject().tag();
}

void EnemyHp::OnEnabled() {
    EnemyHP = full_;
    gameObject().SetTag(tag_);
}

void EnemyHp::OnFrame() {
    if (EnemyHP <= 0 && !gameObject().CompareTag("Dead")) gameObject().SetTag("Dead");
}

}  // namespace games::towerdefence
