#pragma once
// Game One's scenes: "1" in viewer mode and "1.1" in phone mode.
namespace games::one {

inline constexpr int kBatLayer = 8;
inline constexpr int kGemLayer = 9;
inline constexpr int kBulletLayer = 10;

void RegisterGameOneScenes();

}  // namespace games::one
