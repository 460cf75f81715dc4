/*
 * Turns registered canvases into quads and new touches into presses. Layout sorts the topmost
 * canvases, keeps the quads of those whose recorded inputs still match and walks the others with
 * Visit, which fills the quad lists and the hit lists together. HitTest reads those hit lists, so
 * BeginFrame lays out before it clicks. TreeChanged just notes a tree, and the next Layout uses
 * and clears the notes. SceneActivated reserves the buffers beforehand, with MakeRoom numbering
 * depths the way Visit does.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/object/GameObject.h"
#include "engine/object/Interact.h"
#include "engine/platform/SortInPlace.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Labels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

Vec2 Scale2(const Transform& t) {
    const Vec3 s = t.localScale();
    return {s.x, s.y};
}

// Every bit alike: an unchanged canvas must give the quads a fresh layout gives.
template <class T>
bool Same(const T& a, const T& b) {
    // Compares bits, so 0.0 and -0.0 differ while a NaN matches its own copy; a type with padding
    // bytes could differ by those alone.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The element's rectangle from its anchors in the parent's rectangle.
Rect Anchored(const UiRect& r, const Rect& parent, Vec2 unit, Vec2 ownScale) {
    const Vec2 amin = r.anchorMin(), amax = r.anchorMax(), pivot = r.pivot(), size = r.size(), offset = r.offset();
    const float ax0 = parent.x + amin.x * parent.width, ax1 = parent.x + amax.x * parent.width;
    const float ay0 = parent.y + amin.y * parent.height, ay1 = parent.y + amax.y * parent.height;
    // With both anchors at one point the size is the whole width; with anchors apart it is added
    // to the stretch between them.
    const float w = (ax1 - ax0) + size.x * unit.x;
    const float h = (ay1 - ay0) + size.y * unit.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + offset.x * unit.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + offset.y * unit.y;
    // Scales about the pivot, which stays put. Parent 0..1000, both anchors and pivot 0.5, size
    // 200, offset 10, unit 2: w is 400 and px is 520. At own scale 0.5, sw is 200 and the
    // rectangle runs from 420 to 620.
    const float sw = w * ownScale.x, sh = h * ownScale.y;
    return {px - pivot.x * sw, py - pivot.y * sh, sw, sh};
}

// Starts at the hit object itself, so a touch on a picture inside a control climbs to that
// control. Where one object has several, the first in component order wins.
Pressable* ControlAt(GameObject& hit) {
    for (Transform* t = &hit.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* p = As<Pressable>(c.get())) return p;
    return nullptr;
}

}  // namespace

UiSystem& UiSystem::Of(Runtime& runtime) { return runtime.EnsureSubsystem<UiSystem>(); }

void UiSystem::Register(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}
void UiSystem::Unregister(Canvas& c) {
    std::erase(canvases_, &c);
    // roots_ still holds the last layout's canvases and HitTest follows those pointers, so a
    // canvas that leaves must go from here too, not just from the next layout.
    std::erase(roots_, &c);
}
void UiSystem::Register(WorldTextLabel& t) {
    if (std::find(worldTexts_.begin(), worldTexts_.end(), &t) == worldTexts_.end()) worldTexts_.push_back(&t);
}
void UiSystem::Unregister(WorldTextLabel& t) { std::erase(worldTexts_, &t); }

void UiSystem::BeginFrame(Runtime& runtime) {
    Input& in = runtime.input();
    std::vector<Vec2>& points = touchPoints_;
    points.clear();
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) points.push_back(t.position);
    // A mouse click counts when no finger landed this frame (a front end may report both).
    if (points.empty() && in.GetKeyPressed(Key::MouseLeft)) points.push_back(in.pointerPosition());
    // With no new touch there is nothing to press, so the extra layout is skipped and LateFrame
    // does the only one.
    if (points.empty()) return;
    Layout(runtime);  // objects made since the last frame take touches too
    for (Vec2 p : points) Click(runtime, p);
}

void UiSystem::LateFrame(Runtime& runtime) {
    BakeQueuedText(runtime);
    Layout(runtime);
}

void UiSystem::SceneActivated(Runtime& runtime, int) {
    BakeSceneText(runtime);  // first: it makes the labels' room for their texts
    // Starts from what is registered already, so a canvas that is also under the roots counts
    // twice; that costs spare capacity and nothing else.
    Room room{canvases_.size(), worldTexts_.size(), frame_.worldQuads.size()};
    for (GameObject* root : runtime.Roots()) MakeRoom(*root, false, 0, room);
    canvases_.reserve(room.canvases);
    roots_.reserve(room.canvases);
    listOwners_.reserve(room.canvases);
    frame_.canvases.reserve(room.canvases);
    worldTexts_.reserve(room.worldTexts);
    frame_.worldQuads.reserve(room.worldQuads);
    touchPoints_.reserve(10);  // a hand's fingers landing at once
    // A quad list for every screen canvas, each with room for the biggest one.
    spareQuads_.reserve(room.canvases);
    while (frame_.canvases.size() + spareQuads_.size() < room.canvases) spareQuads_.emplace_back();
    for (UiDrawList& l : frame_.canvases) l.quads.reserve(room.screenQuads);
    for (auto& q : spareQuads_) q.reserve(room.screenQuads);
}

// Returns the graphics and quads of this object and all below it, while scene-wide totals go into
// room. Inactive objects count here, whereas Visit skips them.
UiSystem::Subtree UiSystem::MakeRoom(GameObject& o, bool inCanvas, std::size_t depth, Room& room) {
    Canvas* canvas = o.Get<Canvas>();
    const bool top = canvas && !inCanvas;
    if (canvas) ++room.canvases;
    if (top) depth = 0;  // a top canvas is laid out from depth 0, nested ones with it
    inCanvas = inCanvas || canvas;
    Subtree sub;
    for (const auto& c : o.components()) {
        if (As<UiGraphic>(c.get())) {
            ++sub.graphics;
            ++sub.quads;
        }
        // Takes the capacity, not the current glyph count, so a longer text set later still fits.
        if (auto* label = As<TextLabelBase>(c.get())) sub.quads += label->layout().glyphs.capacity();
        if (auto* text = As<WorldTextLabel>(c.get())) {
            ++room.worldTexts;
            room.worldQuads += text->layout().glyphs.capacity();
        }
    }
    const auto& children = o.transform().children();
    if (inCanvas && !children.empty()) {
        if (placedByDepth_.size() <= depth) {
            placedByDepth_.resize(depth + 1);
            rowByDepth_.resize(depth + 1);
        }
        // reserve does not shrink, so a row ends up with room for the parent with the most
        // children at its depth.
        placedByDepth_[depth].reserve(children.size());
        rowByDepth_[depth].reserve(children.size());
    }
    for (Transform* t : children) {
        const Subtree child = MakeRoom(t->gameObject(), inCanvas, depth + 1, room);
        sub.graphics += child.graphics;
        sub.quads += child.quads;
    }
    if (canvas) canvas->hits_.reserve(sub.graphics);
    // Screen lists pass from canvas to canvas, so the biggest canvas sets their size. World quads
    // all end in one shared vector, so those are summed.
    if (top && canvas->space == CanvasSpace::Screen) room.screenQuads = std::max(room.screenQuads, sub.quads);
    if (top && canvas->space == CanvasSpace::World) {
        canvas->worldQuads_.reserve(sub.quads);
        room.worldQuads += sub.quads;
    }
    return sub;
}

GameObject* UiSystem::HitTest(Vec2 p) const {
    // Both loops run backwards through drawing order: the canvas drawn last is asked first, and
    // within it the element emitted last, so the first match is the topmost.
    for (auto c = roots_.rbegin(); c != roots_.rend(); ++c)
        for (auto it = (*c)->hits_.rbegin(); it != (*c)->hits_.rend(); ++it)
            if (it->rect.Contains(p)) return it->object;
    return nullptr;
}

// One entry per tree is enough however many elements report it in a frame, and it keeps the search
// in Layout short.
void UiSystem::TreeChanged(const Transform& tree) {
    if (std::find(changedTrees_.begin(), changedTrees_.end(), &tree) == changedTrees_.end())
        changedTrees_.push_back(&tree);
}

bool UiSystem::Click(Runtime& runtime, Vec2 p) {
    GameObject* hit = HitTest(p);
    if (!hit || !runtime.Exists(hit->id())) return false;
    Pressable* control = ControlAt(*hit);
    // The answer is the control's own: if it turns the press down, no control further up is tried.
    return control && control->Press();
}

void UiSystem::Layout(Runtime& runtime) {
    // World quads are gathered afresh at each layout from the canvases' own copies, while screen
    // quads stay in their lists.
    frame_.worldQuads.clear();
    // Nested canvases are drawn as part of the canvas above them.
    roots_.clear();
    for (Canvas* c : canvases_) {
        GameObject* parent = c->gameObject().parentObject();
        if (!parent || !parent->GetInParent<Canvas>()) roots_.push_back(c);
    }
    SortInPlace(roots_, [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    const auto w = static_cast<float>(runtime.screen().width());
    const auto h = static_cast<float>(runtime.screen().height());
    const int language = FontLibrary::Shared().currentLanguage();  // labels in "the current language"
    std::size_t lists = 0;
    for (Canvas* c : roots_) {
        Rect rect;
        float k = 1.0f;
        const bool screen = c->space == CanvasSpace::Screen;
        if (screen) {
            k = c->ScaleFor(w, h);
            rect = Rect(0, 0, w, h);
        } else {
            // A world canvas is centred on its object's origin at scale 1: a reference width of
            // 800 spans -400 to 400.
            rect = Rect(-0.5f * c->referenceSize.x, -0.5f * c->referenceSize.y, c->referenceSize.x, c->referenceSize.y);
        }
        // UiElement reports the top of its tree, so that is what is looked up here. A change
        // anywhere in a tree therefore lays out again all the canvases in it.
        const Transform& tree = c->transform().Root();
        bool same = c->laidOut_ && c->laidOutSpace_ == c->space && Same(c->rect_, rect) && Same(c->scale_, k) &&
                    c->laidOutLanguage_ == language &&
                    std::find(changedTrees_.begin(), changedTrees_.end(), &tree) == changedTrees_.end();
        UiEmit out;
        if (screen) {
            const std::size_t slot = lists++;
            if (frame_.canvases.size() <= slot) {
                frame_.canvases.emplace_back();
                if (!spareQuads_.empty()) {
                    frame_.canvases.back().quads.swap(spareQuads_.back());
                    spareQuads_.pop_back();
                }
            }
            if (listOwners_.size() <= slot) listOwners_.push_back(nullptr);
            // The slot may hold another canvas's quads. If A and B had slots 0 and 1 and A is
            // hidden, B moves to slot 0, where A's quads still lie, and must be laid out though
            // nothing in it changed.
            same = same && listOwners_[slot] == c;
            listOwners_[slot] = c;
            UiDrawList& list = frame_.canvases[slot];
            // Written even when the quads are kept, because the sort order is not among the inputs
            // compared for reuse.
            list.sortOrder = c->sortOrder;
            out.screen = &list;
        } else {
            out.world = &c->worldQuads_;
            out.model = c->transform().localToWorld();
            out.layer = c->gameObject().layer();
            out.overScene = c->overScene;
            same = same && Same(c->laidOutModel_, out.model) && c->laidOutLayer_ == out.layer &&
                   c->laidOutOverScene_ == out.overScene;
        }
        if (!same) {
            if (out.screen) out.screen->Clear();
            // Cleared for screen canvases too: one that was in the world before would otherwise
            // have its old quads appended below.
            c->worldQuads_.clear();
            c->hits_.clear();
            c->scale_ = k;
            c->rect_ = rect;
            c->laidOut_ = true;
            c->laidOutSpace_ = c->space;
            c->laidOutModel_ = out.model;
            c->laidOutLayer_ = out.layer;
            c->laidOutOverScene_ = out.overScene;
            c->laidOutLanguage_ = language;
            Visit(c->gameObject(), rect, {k, k}, out, *c, 0);
        }
        frame_.worldQuads.insert(frame_.worldQuads.end(), c->worldQuads_.begin(), c->worldQuads_.end());
    }
    // Lists beyond this layout's screen canvases would still be drawn, so they leave the frame.
    // Clearing keeps their memory, which moves to the spares.
    while (frame_.canvases.size() > lists) {
        frame_.canvases.back().Clear();
        spareQuads_.push_back(std::move(frame_.canvases.back().quads));
        frame_.canvases.pop_back();
    }
    // Forgetting the owners of dropped slots makes a returning canvas lay out again, as the list
    // it receives then is empty.
    listOwners_.resize(lists);
    // Waits until the loop is done, since several canvases may stand in one tree.
    changedTrees_.clear();

    for (WorldTextLabel* t : worldTexts_) t->EmitWorld(frame_.worldQuads);
}

// Emits an object before its children, so children lie over their parent and later siblings over
// earlier ones; hits_ gets the same order, which HitTest relies on. unit is canvas units per
// reference pixel here.
void UiSystem::Visit(GameObject& o, const Rect& rect, Vec2 unit, UiEmit& out, Canvas& root, std::size_t depth) {
    // Reading the world values lets the elements here hear of the next move (TransformWatcher).
    o.transform().position();
    if (UiRect* r = o.Get<UiRect>()) {
        r->rect_ = rect;
        r->scale_ = unit;
    }
    for (const auto& comp : o.components()) {
        auto* g = As<UiGraphic>(comp.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        g->Emit(rect, unit, out);
        // Touches come in screen pixels, and a world canvas's rectangles are in its local units,
        // so those are not recorded as hits.
        if (out.screen && g->raycastTarget()) root.hits_.push_back({&o, rect});
    }

    const auto& children = o.transform().children();
    if (children.empty()) return;
    HorizontalLayoutGroup* group = o.Get<HorizontalLayoutGroup>();
    // A group that is switched off places nothing, and the children fall back to their anchors.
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
            // Must pass over the same children as the loop below, or the rectangles would go to
            // the wrong ones.
            if (!child.IsActive()) continue;
            if (UiRect* r = child.Get<UiRect>())
                row.push_back({{r->size().x * unit.x, r->size().y * unit.y}, Scale2(*t), r->pivot()});
        }
        group->Arrange(rect, unit, row, placedByDepth_[depth]);
    }
    // Advances just for active children with a UiRect, matching the row. With A, a hidden B and C,
    // the group places two and C takes index 1.
    std::size_t next = 0;
    for (Transform* t : children) {
        GameObject& child = t->gameObject();
        if (!child.IsActive()) continue;
        UiRect* r = child.Get<UiRect>();
        if (!r) {
            Visit(child, rect, unit, out, root, depth + 1);  // a plain object passes its parent's rectangle on
            continue;
        }
        const Vec2 s = Scale2(*t);
        // Copied out before the descent, because deeper visits may move the rows.
        const Rect childRect = group ? placedByDepth_[depth][next++] : Anchored(*r, rect, unit, s);
        // Scales multiply on the way down: unit 2 and a local scale of 0.5 give the child's
        // contents unit 1.
        Visit(child, childRect, {unit.x * s.x, unit.y * s.y}, out, root, depth + 1);
    }
}

}  // namespace engine
