#pragma once
// The small props every scene builder places: plain and drawn children, captions and score
// labels on the menus, spark bursts, and the turning and bursting behaviours.
//
//   GameObject& tree = kit::Child(rt, "Tree", world, {4, 0, 2});
//   kit::Shape(rt, "Crown", tree, Mesh::Sphere(), leaves, {0, 3, 0}, {2, 2, 2});
//   kit::Caption(rt, menu, "Title", core::Word("game_1", "Sky Guard"), {0, 0.85f, 0}, 0.3f);
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace engine {
class DistanceFieldLabel;
class Material;
class Mesh;
class ParticleSystem;
class Runtime;
class SpriteRenderer;
class WorldTextLabel;
}  // namespace engine

namespace vr::kit {

// An empty object under `parent`, at `at` in the parent's space.
engine::GameObject& Child(engine::Runtime& rt, const std::string& name, engine::GameObject& parent,
                          engine::Vec3 at = {}, engine::Vec3 scale = {1.0f, 1.0f, 1.0f});

// A child drawn with `mesh` and `material`, turned by `euler` degrees.
engine::GameObject& Shape(engine::Runtime& rt, const std::string& name, engine::GameObject& parent,
                          std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                          engine::Vec3 at, engine::Vec3 scale, engine::Vec3 euler = {});

// A world-space text: menu titles, captions, live counters.
engine::WorldTextLabel& Caption(engine::Runtime& rt, engine::GameObject& parent, const std::string& name,
                                const std::string& text, engine::Vec3 at, float size,
                                engine::Color color = engine::Color::White());

// A flat coloured pane facing the viewer: the dark back of a menu or panel, so the world does
// not show through its words.
engine::SpriteRenderer& Pane(engine::Runtime& rt, engine::GameObject& parent, const std::string& name,
                             engine::Vec3 at, engine::Vec2 size, engine::Color color);

// A distance-field label centred on a small world canvas of `area` units, shrunk by `scale`: the
// crisp numbers of the game-over menus.
engine::DistanceFieldLabel& MenuLabel(engine::Runtime& rt, engine::GameObject& parent, const std::string& name,
                                      engine::Vec3 at, float size, engine::Color color,
                                      engine::Vec2 area = {500.0f, 90.0f}, float scale = 0.004f);

// Sparks flying every way and falling: impacts, bursts, trails. Nothing is emitted until asked.
engine::ParticleSystem& Sparks(engine::GameObject& o, engine::Color color, float speed, float size, float lifetime);

// Turns about `axis` (the world's up by default) at a steady rate: gems, keys, propellers.
class Spin : public engine::Behaviour {
public:
    float degreesPerSecond = 90.0f;
    engine::Vec3 axis = engine::Vec3::Up();
    engine::Space space = engine::Space::World;
    void OnFrame() override;
};

// Emits `count` particles each time its object is shown (an impact, a bat bursting), and plays
// the object's sound if it has one.
class BurstOnShow : public engine::Behaviour {
public:
    int count = 12;
    void OnEnabled() override;
};

}  // namespace vr::kit
