/*
 * Builds small scene objects from a name, a parent and a place, and gives them a mesh, text or
 * sprite. These builders all go through Child and return a reference, so the caller can go on
 * adjusting what was made. Sparks instead equips an object that already exists. The two behaviours
 * add life afterwards: Spin turns its object every frame, and BurstOnShow replays its effects
 * whenever the object is enabled.
 */
#include "vr/Props.h"

#include <utility>

#include "engine/audio/Audio.h"
#include "engine/math/Quat.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"

namespace vr::kit {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

GameObject& Child(engine::Runtime& rt, const std::string& name, GameObject& parent, Vec3 at, Vec3 scale) {
    GameObject& o = rt.CreateObject(name, &parent.transform());
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale(scale);
    return o;
}

GameObject& Shape(engine::Runtime& rt, const std::string& name, GameObject& parent, std::shared_ptr<engine::Mesh> mesh,
                  std::shared_ptr<engine::Material> material, Vec3 at, Vec3 scale, Vec3 euler) {
    GameObject& o = Child(rt, name, parent, at, scale);
    o.transform().SetLocalRotation(engine::Quat::Euler(euler));
    o.Add<engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

engine::WorldTextLabel& Caption(engine::Runtime& rt, GameObject& parent, const std::string& name,
                                const std::string& text, Vec3 at, float size, Color color) {
    auto& t = Child(rt, name, parent, at).Add<engine::WorldTextLabel>();
    t.SetText(text);
    t.SetSize(size);
    t.color = color;
    return t;
}

// The size goes on the sprite and not on the transform, so objects placed under the pane are not
// stretched with it.
engine::SpriteRenderer& Pane(engine::Runtime& rt, GameObject& parent, const std::string& name, Vec3 at,
                             engine::Vec2 size, Color color) {
    auto& pane = Child(rt, name, parent, at).Add<engine::SpriteRenderer>();
    pane.size = size;
    pane.color = color;
    return pane;
}

// The text is laid out in canvas units and the holder's scale brings it down to scene size: the
// default 500 by 90 area at 0.004 comes out 2.0 by 0.36 in the parent's units. The label is
// returned without text, which the caller has to set.
engine::DistanceFieldLabel& MenuLabel(engine::Runtime& rt, GameObject& parent, const std::string& name, Vec3 at,
                                      float size, Color color, engine::Vec2 area, float scale) {
    GameObject& holder = Child(rt, name, parent, at, {scale, scale, scale});
    auto& canvas = holder.Add<engine::Canvas>();
    canvas.space = engine::CanvasSpace::World;
    canvas.referenceSize = area;
    GameObject& text = Child(rt, "Text", holder);
    // Filling the whole canvas makes the centre and middle alignment below refer to the canvas
    // itself.
    text.Add<engine::UiRect>().Stretch();
    auto& label = text.Add<engine::DistanceFieldLabel>();
    label.SetSize(size);
    label.SetAlignH(engine::TextAlignH::Center);
    label.SetAlignV(engine::TextAlignV::Middle);
    label.SetColor(color);
    return label;
}

// The particle system goes on the given object itself, which is where BurstOnShow looks for it.
engine::ParticleSystem& Sparks(GameObject& o, Color color, float speed, float size, float lifetime) {
    auto& p = o.Add<engine::ParticleSystem>();
    p.color = color;
    p.speed = speed;
    p.size = size;
    p.lifetime = lifetime;
    p.spread = 180.0f;
    p.gravity = {0.0f, -3.0f, 0.0f};
    return p;
}

// Scaling by the frame time keeps the speed independent of the frame rate: 90 degrees a second is
// 1.5 degrees in a frame of 1/60 s.
void Spin::OnFrame() { transform().Rotate(axis, degreesPerSecond * time().deltaTime, space); }

void BurstOnShow::OnEnabled() {
    if (auto* p = gameObject().Get<engine::ParticleSystem>()) {
        // Drops what is left of an earlier showing, so a reused object starts again with just its
        // own burst.
        p->Clear();
        p->Emit(count);
    }
    if (auto* s = gameObject().Get<engine::AudioSource>()) s->Play();
}

}  // namespace vr::kit
