#pragma once
// The island kit: the pieces every island is made of (sea, beach, grass, palms, rocks, huts, a
// jetty) and the goal props (keys, the chest, the arrow), each looking like what it is. The
// islands differ only by their plan (Scenes.cpp); the kit places what a plan asks for.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "vr/Props.h"

namespace engine {
class Runtime;
}

namespace games::island::kit {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Vec3;

// Layers: what the gun's aim ray sees, and the bullets.
inline constexpr int kAimLayer = 8;
inline constexpr int kBulletLayer = 10;

struct Looks {
    std::shared_ptr<Material> sea = Material::Make(Color::FromHex(0x1D5F96), "Sea");
    std::shared_ptr<Material> sand = Material::Make(Color::FromHex(0xE8D39A), "Sand");
    std::shared_ptr<Material> grass = Material::Make(Color::FromHex(0x5DA845), "Grass");
    std::shared_ptr<Material> bark = Material::Make(Color::FromHex(0x7A5634), "Bark");
    std::shared_ptr<Material> leaf = Material::Make(Color::FromHex(0x2F8A3A), "Leaf");
    std::shared_ptr<Material> rock = Material::Make(Color::FromHex(0x8A8780), "Rock");
    std::shared_ptr<Material> wood = Material::Make(Color::FromHex(0x9A6B3F), "Wood");
    std::shared_ptr<Material> straw = Material::Make(Color::FromHex(0xD9B25A), "Straw");
    std::shared_ptr<Material> gold = Material::Make(Color::FromHex(0xFFC93A), "Gold");
    std::shared_ptr<Material> arrow = Material::Unlit(Color::FromHex(0xFF7A1A), "Arrow");
    std::shared_ptr<Material> sun = Material::Unlit(Color::FromHex(0xFFF2B0), "Sun");
    std::shared_ptr<Material> dark = Material::Make(Color::FromHex(0x2A2A30), "Dark");
    std::shared_ptr<Material> white = Material::Make(Color::FromHex(0xF4F4F0), "White");
    std::shared_ptr<Material> red = Material::Make(Color::FromHex(0xC8342C), "Red");
    std::shared_ptr<Material> flash = Material::Unlit(Color::FromHex(0xFFC040), "Flash");
    std::shared_ptr<Material> bullet = Material::Unlit(Color::FromHex(0xFFE070), "Bullet");
    std::shared_ptr<Material> glow = Material::Unlit(Color(0.55f, 0.95f, 1.0f, 0.45f), "Glow");
    std::shared_ptr<Material> crystal = Material::Make(Color::FromHex(0x7FE8FF), "Crystal");
    std::shared_ptr<Material> shell = Material::Make(Color::FromHex(0xF2C6C0), "Shell");
    std::shared_ptr<Material> fur = Material::Make(Color::FromHex(0x6B4A8A), "Fur");
    std::shared_ptr<Material> bee = Material::Make(Color::FromHex(0xF2C21A), "Bee");
    std::shared_ptr<Material> wing = Material::Unlit(Color(0.9f, 0.95f, 1.0f, 0.6f), "Wing");
    std::shared_ptr<Material> butterfly = Material::Unlit(Color::FromHex(0xFF5FB0), "Butterfly");
    std::shared_ptr<Material> metal = Material::Make(Color::FromHex(0x4A5058), "Metal");
    Looks();
};
const Looks& Look();

// The scene builders' props: a child object, one with a mesh, and the turning key or gem.
using vr::kit::Child;
using vr::kit::Shape;
using vr::kit::Spin;

// The sea round the island, the beach and the grass; a floor to walk on, the shallows round the
// beach included, walled in `reach` units out so nobody walks off the world. The floor is the
// creatures' navigation floor when `walkable`.
void BuildGround(engine::Runtime& rt, float radius, float reach, Color grass, bool walkable);
// The sky's light and the sun.
void BuildSky(engine::Runtime& rt, float sunHeading);
GameObject& BuildPalm(engine::Runtime& rt, GameObject& parent, Vec3 at, float height, float lean);
GameObject& BuildRock(engine::Runtime& rt, GameObject& parent, Vec3 at, float size);
GameObject& BuildHut(engine::Runtime& rt, GameObject& parent, Vec3 at, float heading);
// A jetty from `at` out to sea along `heading`, `length` long.
GameObject& BuildJetty(engine::Runtime& rt, GameObject& parent, Vec3 at, float heading, float length);

// A key on the ground, spinning: a "gem" pick-up trigger.
GameObject& BuildKey(engine::Runtime& rt, const std::string& name, Vec3 at);
// The treasure chest: a "chest" trigger; its animation controller knows "open" (the lid swings
// up) and "opened" (already open).
GameObject& BuildChest(engine::Runtime& rt, Vec3 at, float heading);
// The goal arrow, pointing along its forward.
GameObject& BuildArrow(engine::Runtime& rt, GameObject& parent, Vec3 localPosition);

// Rises and sinks gently (the arrow, the diamonds' glow).
class Bob : public engine::Behaviour {
public:
    float height = 0.1f;
    float speed = 2.0f;  // radians per second
    void OnStart() override { base_ = transform().localPosition(); }
    void OnFrame() override;

private:
    Vec3 base_;
    float phase_ = 0.0f;
};

}  // namespace games::island::kit
