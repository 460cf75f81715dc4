#pragma once
// Game One's scenes: "1" in viewer mode and "1.1" in phone mode.
namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace games::one {

class GOneBulletController;
template <class BulletT>
class PooledGun;

inline constexpr int kBatLayer = 8;
inline constexpr int kGemLayer = 9;
inline constexpr int kBulletLayer = 10;

void RegisterGameOneScenes();

// Game One's gun and bullet, which the other shooters that fire its bullet carry too.
// The bullet: tagged "Fire", on kBulletLayer, with its trail and its impact burst.
void BuildBullet(engine::GameObject& o);
// The gun under the view (`head`), lower right: five muzzles round spinning barrels, the flash
// and the shot sound, wired into the gun's fields.
engine::GameObject& BuildGun(engine::Runtime& rt, PooledGun<GOneBulletController>& gun, engine::GameObject& head);

}  // namespace games::one
