#include "games/towerdefence/Health.h"

#include "engine/object/GameObject.h"

namespace games::towerdefence {

void TowerHP::OnWake() {
    full_ = CastleHp;
    tag_ = gameObject().tag();
    engine::GameObject::KeepTag("Castle_Destroyed");  // the fall retags in play
}

void TowerHP::OnEnabled() {
    CastleHp = full_;
    gameObject().SetTag(tag_);
}

void TowerHP::OnFrame() {
    if (CastleHp <= 0 && !gameObject().CompareTag("Castle_Destroyed")) gameObject().SetTag("Castle_Destroyed");
}

void EnemyHp::OnWake() {
    full_ = EnemyHP;
    tag_ = gameObject().tag();
    engine::GameObject::KeepTag("Dead");
}

void EnemyHp::OnEnabled() {
    EnemyHP = full_;
    gameObject().SetTag(tag_);
}

void EnemyHp::OnFrame() {
    if (EnemyHP <= 0 && !gameObject().CompareTag("Dead")) gameObject().SetTag("Dead");
}

}  // namespace games::towerdefence
