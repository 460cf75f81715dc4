/*
 * Builds a path tile from a template: a solid slab with a trigger above it, plus the curbs, jump
 * pad, gate, pickups and four obstacles, all made on every tile and none switched off here. The
 * order of creation sets the child indices, so a piece added in between shifts those after it.
 * Moving pieces carry a GTwoMotion, which notes its resting place on wake and works out its pose
 * from its own clock each frame. Materials are shared between tiles, and repainting a tile swaps
 * just two of them.
 */
#include "games/two/GTwoTiles.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "vr/Props.h"

namespace games::two {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

struct Looks {
    std::shared_ptr<engine::Material> floor[2], floorTop[2], edge, pad, padStripe, post, banner, gem, goal, flag,
        enemy, spike, weak;
};

// Built on the first call and kept for the rest of the program, so all tiles point at the same
// materials. Changing a colour or glow on one of them shows on every tile that uses it.
const Looks& Materials() {
    static const Looks looks = [] {
        Looks l;
        l.floor[0] = engine::Material::Make(Color::FromHex(0x8E7A66), "tile side a");
        l.floor[1] = engine::Material::Make(Color::FromHex(0x6F6A9A), "tile side b");
        l.floorTop[0] = engine::Material::Make(Color::FromHex(0xE9B262), "tile top a");
        l.floorTop[1] = engine::Material::Make(Color::FromHex(0xA79BEA), "tile top b");
        l.edge = engine::Material::Unlit(Color::FromHex(0x39D9FF), "tile edge");
        l.pad = engine::Material::Make(Color::FromHex(0xFF8A1C), "jump pad");
        l.pad->emission = Color(0.35f, 0.15f, 0.0f);
        l.padStripe = engine::Material::Unlit(Color::FromHex(0xFFE45C), "jump pad arrow");
        l.post = engine::Material::Make(Color::FromHex(0xFAFAFA), "gate post");
        l.banner = engine::Material::Make(Color::FromHex(0xFF4C6A), "gate banner");
        l.gem = engine::Material::Make(Color::FromHex(0x38F2FF), "gem");
        l.gem->emission = Color(0.1f, 0.45f, 0.5f);
        l.goal = engine::Material::Unlit(Color::FromHex(0x46FF8C), "end point");
        l.flag = engine::Material::Make(Color::FromHex(0xFFD23F), "end flag");
        l.enemy = engine::Material::Make(Color::FromHex(0xD92B3A), "obstacle");
        l.spike = engine::Material::Make(Color::FromHex(0x3A2430), "obstacle spike");
        l.weak = engine::Material::Make(Color::FromHex(0xFFD23F), "weak point");
        l.weak->emission = Color(0.55f, 0.42f, 0.05f);
        return l;
    }();
    return looks;
}

// The kit's props, in the parent's runtime.
GameObject& Child(GameObject& parent, const std::string& name, Vec3 at = {}) {
    return vr::kit::Child(parent.runtime(), name, parent, at);
}

// A drawn box: a cube of the given size at a place under parent.
GameObject& Block(GameObject& parent, const std::string& name, Vec3 at, Vec3 size,
                  const std::shared_ptr<engine::Material>& m, std::shared_ptr<engine::Mesh> mesh = engine::Mesh::Cube()) {
    return vr::kit::Shape(parent.runtime(), name, parent, std::move(mesh), m, at, size);
}

engine::BoxCollider& TriggerBox(GameObject& o, Vec3 centre, Vec3 size) {
    auto& b = o.Add<engine::BoxCollider>();
    b.SetCentre(centre);
    b.SetSize(size);
    b.SetTrigger(true);
    return b;
}

// The tag and the trigger sit on the outer object and the bobbing on the orb inside it, so the
// drawn ball rises by up to 0.12 while the place to touch stays still.
GameObject& WeakPoint(GameObject& obstacle, Vec3 at) {
    const Looks& l = Materials();
    GameObject& w = Child(obstacle, "WeakPoint", at);
    w.SetTag("WeakPoint");
    auto& s = w.Add<engine::SphereCollider>();
    s.SetRadius(0.3f);
    s.SetTrigger(true);
    GameObject& orb = Block(w, "Orb", {}, {0.5f, 0.5f, 0.5f}, l.weak, engine::Mesh::Sphere());
    auto& pulse = orb.Add<GTwoMotion>();
    pulse.kind = GTwoMotion::Kind::Bob;
    pulse.rate = 0.8f;
    pulse.amount = 0.12f;
    return w;
}

// A red block with dark spikes on top; its trigger is the part that stops the runner.
GameObject& EnemyBlock(GameObject& parent, std::string name, Vec3 at, Vec3 size) {
    const Looks& l = Materials();
    GameObject& e = Child(parent, std::move(name), at);
    e.SetTag("enemy");
    TriggerBox(e, {}, size);
    Block(e, "Body", {}, size, l.enemy);
    // Three spikes stand a third of the width apart: a width of 0.9 gives x = -0.3, 0 and 0.3. The
    // obstacle pillars are 0.44 wide, under the limit, and get a single one in the middle.
    const int spikes = size.x > 0.6f ? 3 : 1;
    for (int i = 0; i < spikes; ++i) {
        const float x = spikes == 1 ? 0.0f : (static_cast<float>(i) - 1.0f) * size.x / 3.0f;
        // A spike is 0.3 tall with its middle 0.1 above the body, so its lowest 0.05 is sunk in
        // the block and no gap shows. It stands 0.25 clear of the trigger, which covers the body
        // alone.
        GameObject& s = Block(e, "Spike", {x, size.y * 0.5f + 0.1f, 0.0f}, {0.14f, 0.3f, 0.14f}, l.spike);
        s.transform().SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
    }
    return e;
}

// Four spiked pillars stand in the tile's corners, clear of the lanes through its middle, where
// the weak point floats: a runner keeping to the middle of the path meets the weak point first.
void Obstacle(GameObject& tile, int variant) {
    GameObject& o = Child(tile, "Obstacle" + std::to_string(variant));
    // A pillar is 0.44 wide, so at 0.66 it covers 0.44 to 0.88 from the middle: inside the tile's
    // edge at 1, with a strip 0.88 wide left free between the two sides.
    const float corner = 0.66f;
    const Vec3 corners[4] = {{-corner, 0.0f, -corner}, {corner, 0.0f, -corner}, {-corner, 0.0f, corner}, {corner, 0.0f, corner}};
    GameObject* holder = &o;
    if (variant == 7) {  // the pillars circle the tile, crossing the lanes as they go
        // One motion on a shared holder turns all four pillars. At 45 degrees per second a round
        // takes 8 seconds, and as they stand a quarter turn apart the same layout comes back every
        // 2.
        holder = &Child(o, "Ring");
        auto& spin = holder->Add<GTwoMotion>();
        spin.kind = GTwoMotion::Kind::Spin;
        spin.rate = 45.0f;
    }
    for (int i = 0; i < 4; ++i) {
        GameObject& post = Child(*holder, "Post" + std::to_string(i + 1), corners[i]);
        const float height = variant == 4 ? 0.9f : 1.2f;
        if (variant == 5 || variant == 6) {  // rising and sinking, or leaning into the lanes
            auto& m = post.Add<GTwoMotion>();
            m.kind = variant == 5 ? GTwoMotion::Kind::Bob : GTwoMotion::Kind::Slide;
            m.rate = 0.5f;
            // Bob lifts a pillar by up to 0.6. Slide moves it 0.12 to either side of its corner,
            // so its inner face comes within 0.32 of the middle; the sign makes a positive wave
            // lean inward on both sides.
            m.amount = variant == 5 ? 0.6f : 0.12f * (corners[i].x < 0.0f ? 1.0f : -1.0f);
            // Each pillar runs a quarter cycle ahead of the one before it, half a second at this
            // rate, so the four do not move as one.
            m.phase = 0.25f * static_cast<float>(i);
        }
        // The motion is on the post and the enemy hangs inside it, so block, spike and trigger
        // travel together. Half the height puts its foot on the floor.
        EnemyBlock(post, "Enemy", {0.0f, height * 0.5f, 0.0f}, {0.44f, height, 0.44f});
    }
    WeakPoint(o, {0.0f, 1.0f, 0.0f});
}

}  // namespace

// Slide and Bob place the object relative to this spot, so it must be in position before it wakes;
// with those kinds, a later move from outside is overwritten on the next frame.
void GTwoMotion::OnWake() { home_ = gameObject().transform().localPosition(); }

void GTwoMotion::OnFrame() {
    clock_ += time().deltaTime;
    engine::Transform& t = gameObject().transform();
    // For the wave, phase is a fraction of a cycle. With rate 0.5 and phase 0.25 it starts at 1,
    // is back at 0 after half a second and reaches -1 after one.
    const float wave = std::sin((clock_ * rate + phase) * 2.0f * engine::kPi);
    switch (kind) {
        // Here phase counts whole turns, so 0.25 starts at 90 degrees.
        case Kind::Spin: t.SetLocalEulerAngles({0.0f, std::fmod(clock_ * rate + phase * 360.0f, 360.0f), 0.0f}); break;
        case Kind::Slide: t.SetLocalPosition(home_ + Vec3{wave * amount, 0.0f, 0.0f}); break;
        // The wave is shifted from -1..1 to 0..1, so with a positive amount the object rises from
        // its home and never sinks below it.
        case Kind::Bob: t.SetLocalPosition(home_ + Vec3{0.0f, (wave * 0.5f + 0.5f) * amount, 0.0f}); break;
    }
}

// The variant is copied into the returned function, which can therefore be kept and run for many
// tiles. Any number but 1 gets the look of 0.
engine::Template BrickTemplate(int variant) {
    return [variant](GameObject& tile) {
        const Looks& l = Materials();
        const int v = variant == 1 ? 1 : 0;
        tile.SetName("Brick");
        tile.SetTag("ground");
        auto& solid = tile.Add<engine::BoxCollider>();
        // Half the thickness down, so the solid's top lies at y = 0, just where the trigger above
        // it begins (0.6 less half of 1.2).
        solid.SetCentre({0.0f, -0.25f, 0.0f});
        solid.SetSize({2.0f, 0.5f, 2.0f});
        TriggerBox(tile, {0.0f, 0.6f, 0.0f}, {2.0f, 1.2f, 2.0f});

        // 0: edge curbs.
        GameObject& edges = Child(tile, "Edges");
        Block(edges, "Left", {-0.95f, 0.06f, 0.0f}, {0.1f, 0.12f, 2.0f}, l.edge);
        Block(edges, "Right", {0.95f, 0.06f, 0.0f}, {0.1f, 0.12f, 2.0f}, l.edge);
        Block(edges, "Back", {0.0f, 0.06f, -0.95f}, {2.0f, 0.12f, 0.1f}, l.edge);
        Block(edges, "Front", {0.0f, 0.06f, 0.95f}, {2.0f, 0.12f, 0.1f}, l.edge);

        // 1: the jump pad, a low ramp at the front in two halves.
        GameObject& pad = Child(tile, "JumpPad");
        const char* tags[2] = {"left_jumper", "right_jumper"};
        for (int i = 0; i < 2; ++i) {
            const float x = i == 0 ? -0.45f : 0.45f;
            // Each half is 0.9 wide, so centres at -0.45 and 0.45 make them meet at x = 0 without
            // gap or overlap. The tag goes on the half itself because that is the object holding
            // the collider.
            GameObject& half = Child(pad, i == 0 ? "LeftJumper" : "RightJumper", {x, 0.08f, 0.55f});
            half.SetTag(tags[i]);
            auto& box = half.Add<engine::BoxCollider>();
            box.SetSize({0.9f, 0.16f, 0.7f});
            Block(half, "Ramp", {}, {0.88f, 0.16f, 0.7f}, l.pad);
            Block(half, "Arrow", {0.0f, 0.085f, 0.1f}, {0.3f, 0.01f, 0.3f}, l.padStripe)
                .transform()
                .SetLocalEulerAngles({0.0f, 45.0f, 0.0f});
        }

        // 2: the start-and-finish gate.
        GameObject& start = Child(tile, "Start");
        GameObject& gate = Child(start, "StartFinish");
        Block(gate, "PostLeft", {-0.92f, 1.6f, 0.0f}, {0.12f, 3.2f, 0.12f}, l.post);
        Block(gate, "PostRight", {0.92f, 1.6f, 0.0f}, {0.12f, 3.2f, 0.12f}, l.post);
        Block(gate, "Banner", {0.0f, 3.1f, 0.0f}, {1.96f, 0.35f, 0.06f}, l.banner);

        // 3: the gem and the end point.
        GameObject& pickups = Child(tile, "Pickups");
        GameObject& gem = Child(pickups, "Gem", {0.0f, 1.1f, 0.0f});
        gem.SetTag("gem");
        auto& gemTrigger = gem.Add<engine::SphereCollider>();
        gemTrigger.SetRadius(0.5f);
        gemTrigger.SetTrigger(true);
        GameObject& stone = Block(gem, "Stone", {}, {0.36f, 0.36f, 0.36f}, l.gem);
        // The tilt is on the stone and the spin on the gem around it, since a spin replaces its
        // own object's whole rotation each frame and would wipe the tilt out.
        stone.transform().SetLocalRotation(engine::Quat::Euler({45.0f, 0.0f, 45.0f}));
        gem.Add<GTwoMotion>().rate = 120.0f;

        GameObject& end = Child(pickups, "EndPoint", {0.0f, 0.0f, 0.0f});
        end.SetTag("EndPoint");
        TriggerBox(end, {0.0f, 1.0f, 0.0f}, {1.6f, 2.0f, 1.6f});
        Block(end, "Ring", {0.0f, 0.02f, 0.0f}, {1.5f, 0.02f, 1.5f}, l.goal, engine::Mesh::Cylinder());
        Block(end, "Pole", {0.6f, 1.0f, 0.6f}, {0.06f, 1.0f, 0.06f}, l.post, engine::Mesh::Cylinder());
        Block(end, "Flag", {0.35f, 1.75f, 0.6f}, {0.5f, 0.32f, 0.03f}, l.flag);

        // 4 to 7: obstacles.
        for (int i = 4; i <= 7; ++i) Obstacle(tile, i);

        // The slab: a top face and its sides.
        Block(tile, "Floor", {0.0f, -0.3f, 0.0f}, {2.0f, 0.56f, 2.0f}, l.floor[v]);
        // Fills y = -0.02 to 0, from the slab's upper face to the top of the solid floor, so the
        // surface drawn is the one stood on.
        Block(tile, "Top", {0.0f, -0.01f, 0.0f}, {1.9f, 0.02f, 1.9f}, l.floorTop[v]);
    };
}

// Finds the two pieces by the names BrickTemplate gives them, so renaming one there would leave it
// unpainted without an error. A missing piece or renderer is passed over.
void DressBrick(GameObject& tile, int variant) {
    const Looks& l = Materials();
    const int v = variant == 1 ? 1 : 0;
    if (GameObject* floor = tile.Find("Floor"))
        if (auto* r = floor->Get<engine::MeshRenderer>()) r->SetMaterial(l.floor[v]);
    if (GameObject* top = tile.Find("Top"))
        if (auto* r = top->Get<engine::MeshRenderer>()) r->SetMaterial(l.floorTop[v]);
}

}  // namespace games::two
