#pragma once
// The tower-defence set: its scenes, "TowerDefence", one landscape camera over the field.
namespace games::towerdefence {

void RegisterTowerDefenceScenes();

}  // namespace games::towerdefence
