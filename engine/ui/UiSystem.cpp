#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Interact.h"
#include "engine/platform/SortInPlace.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

Vec2 Scale2(const Transform& t) {
    const Vec3 s = t.localScale();
    return {s.x, s.y};
}

// The element's rectangle from its anchors in the parent's rectangle.
Rect Anchored(const UiRect& r, const Rect& parent, Vec2 unit, Vec2 ownScale) {
    const float ax0 = parent.x + r.anchorMin.x * parent.width, ax1 = parent.x + r.anchorMax.x * parent.width;
    const float ay0 = parent.y + r.anchorMin.y * parent.height, ay1 = parent.y + r.anchorMax.y * parent.height;
    const float w = (ax1 - ax0) + r.size.x * unit.x;
    const float h = (ay1 - ay0) + r.size.y * unit.y;
    const float px = ax0 + (ax1 - ax0) * r.pivot.x + r.offset.x * unit.x;
    const float py = ay0 + (ay1 - ay0) * r.pivot.y + r.offset.y * unit.y;
    const float sw = w * ownScale.x, sh = h * ownScale.y;
    return {px - r.pivot.x * sw, py - r.pivot.y * sh, sw, sh};
}

Pressable* ControlAt(GameObject& hit) {
    for (Transform* t = &hit.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* p = dynamic_cast<Pressable*>(c.get())) return p;
    return nullptr;
}

}  // namespace

UiSystem& UiSystem::Of(Runtime& runtime) { return runtime.EnsureSubsystem<UiSystem>(); }

void UiSystem::Register(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}
void UiSystem::Unregister(Canvas& c) { std::erase(canvases_, &c); }
void UiSystem::Register(WorldTextLabel& t) {
    if (std::find(worldTexts_.begin(), worldTexts_.end(), &t) == worldTexts_.end()) worldTexts_.push_back(&t);
}
void UiSystem::Unregister(WorldTextLabel& t) { std::erase(worldTexts_, &t); }

void UiSystem::BeginFrame(Runtime& runtime) {
    Input& in = runtime.input();
    std::vector<Vec2> points;
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) points.push_back(t.position);
    // A mouse click counts when no finger landed this frame (a front end may report both).
    if (points.empty() && in.GetKeyPressed(Key::MouseLeft)) points.push_back(in.pointerPosition());
    if (points.empty()) return;
    Layout(runtime);  // objects made since the last frame take touches too
    for (Vec2 p : points) Click(runtime, p);
}

void UiSystem::LateFrame(Runtime& runtime) {
    BakeQueuedText(runtime);
    Layout(runtime);
}

void UiSystem::SceneActivated(Runtime& runtime, int) { BakeSceneText(runtime); }

GameObject* UiSystem::HitTest(Vec2 p) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->rect.Contains(p)) return it->object;
    return nullptr;
}

bool UiSystem::Click(Runtime& runtime, Vec2 p) {
    GameObject* hit = HitTest(p);
    if (!hit || !runtime.Exists(hit->id())) return false;
    Pressable* control = ControlAt(*hit);
    return control && control->Press();
}

void UiSystem::Layout(Runtime& runtime) {
    hits_.clear();
    frame_.worldQuads.clear();
    // Nested canvases are drawn as part of the canvas above them.
    std::vector<Canvas*>& roots = roots_;
    roots.clear();
    for (Canvas* c : canvases_) {
        GameObject* parent = c->gameObject().parentObject();
        if (!parent || !parent->GetInParent<Canvas>()) roots.push_back(c);
    }
    SortInPlace(roots, [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::size_t lists = 0;
    for (Canvas* c : roots) {
        UiEmit out;
        if (c->space == CanvasSpace::Screen) {
            if (frame_.canvases.size() <= lists) frame_.canvases.emplace_back();
            UiDrawList& list = frame_.canvases[lists++];
            list.Clear();
            list.sortOrder = c->sortOrder;
            out.screen = &list;
        } else {
            out.world = &frame_.worldQuads;
            out.model = c->transform().localToWorld();
            out.layer = c->gameObject().layer();
        }
        LayoutCanvas(runtime, *c, out);
    }
    frame_.canvases.resize(lists);

    for (WorldTextLabel* t : worldTexts_) t->EmitWorld(frame_.worldQuads);
}

void UiSystem::LayoutCanvas(Runtime& runtime, Canvas& c, UiEmit& out) {
    Rect rect;
    float k = 1.0f;
    if (c.space == CanvasSpace::Screen) {
        const auto w = static_cast<float>(runtime.screen().width());
        const auto h = static_cast<float>(runtime.screen().height());
        k = c.ScaleFor(w, h);
        rect = Rect(0, 0, w, h);
    } else {
        rect = Rect(-0.5f * c.referenceSize.x, -0.5f * c.referenceSize.y, c.referenceSize.x, c.referenceSize.y);
    }
    c.scale_ = k;
    c.rect_ = rect;
    Visit(c.gameObject(), rect, {k, k}, out, c.space == CanvasSpace::Screen, 0);
}

void UiSystem::Visit(GameObject& o, const Rect& rect, Vec2 unit, UiEmit& out, bool takesTouches, std::size_t depth) {
    if (UiRect* r = o.Get<UiRect>()) {
        r->rect_ = rect;
        r->scale_ = unit;
    }
    for (const auto& comp : o.components()) {
        auto* g = dynamic_cast<UiGraphic*>(comp.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        g->Emit(rect, unit, out);
        if (takesTouches && g->raycastTarget) hits_.push_back({&o, rect});
    }

    const auto& children = o.transform().children();
    if (children.empty()) return;
    HorizontalLayoutGroup* group = o.Get<HorizontalLayoutGroup>();
    if (group && !group->isActiveAndEnabled()) group = nullptr;

    // One scratch row per depth of the tree, kept from frame to frame.
    if (placedByDepth_.size() <= depth) {
        placedByDepth_.resize(depth + 1);
        rowByDepth_.resize(depth + 1);
    }
    // Indexed, not held by reference: a deeper child may grow placedByDepth_ and move the rows.
    placedByDepth_[depth].clear();
    if (group) {
        std::vector<HorizontalLayoutGroup::Child>& row = rowByDepth_[depth];
        row.clear();
        for (Transform* t : children) {
            GameObject& child = t->gameObject();
            if (!child.IsActive()) continue;
            if (UiRect* r = child.Get<UiRect>())
                row.push_back({{r->size.x * unit.x, r->size.y * unit.y}, Scale2(*t), r->pivot});
        }
        group->Arrange(rect, unit, row, placedByDepth_[depth]);
    }
    std::size_t next = 0;
    for (Transform* t : children) {
        GameObject& child = t->gameObject();
        if (!child.IsActive()) continue;
        UiRect* r = child.Get<UiRect>();
        if (!r) {
            Visit(child, rect, unit, out, takesTouches, depth + 1);  // a plain object passes its parent's rectangle on
            continue;
        }
        const Vec2 s = Scale2(*t);
        const Rect childRect = group ? placedByDepth_[depth][next++] : Anchored(*r, rect, unit, s);
        Visit(child, childRect, {unit.x * s.x, unit.y * s.y}, out, takesTouches, depth + 1);
    }
}

}  // namespace engine
