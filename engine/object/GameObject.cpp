/*
 * Keeps an object's flags, names and components, and tells the runtime of the changes it must act
 * on. Walks up the tree follow the transform's parents, and Find goes down through its children.
 * Tags are interned for the whole process, so objects hold plain views of them and compare them
 * without owning any text.
 */
#include "engine/object/GameObject.h"

#include <array>
#include <cstddef>
#include <set>
#include <string>

#include "engine/platform/StdCompat.h"
#include "engine/runtime/Runtime.h"

namespace engine {

std::string_view GameObject::KeepTag(std::string_view tag) {
    // Never destroyed: objects of the last runtime may read their tag at exit. A few hundred
    // tags fit in the room before the heap is asked.
    struct Kept {
        std::array<std::byte, 32 << 10> room;
        std::pmr::monotonic_buffer_resource arena{room.data(), room.size()};
        // Declared last because members are built in order: the set draws on the arena, which
        // draws on the room.
        std::pmr::set<std::pmr::string, std::less<>> tags{&arena};
    };
    static auto* kept = new Kept;
    const auto it = kept->tags.find(tag);
    // Set nodes never move, so the view returned stays valid as more tags are added.
    return it != kept->tags.end() ? *it : *kept->tags.emplace(tag).first;
}

Transform& Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }

GameObject::GameObject(Runtime& runtime, uint64_t id, std::string name)
    : runtime_(&runtime), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    const int clamped = layer < 0 ? 0 : layer > 31 ? 31 : layer;
    if (clamped == layer_) return;
    layer_ = clamped;
    transform_.Invalidate();  // watchers that cull by layer (the draw list) hear of it as of a move
}

bool GameObject::IsActiveInTree() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    const Transform* p = transform_.parent();
    // Under an inactive parent the switch changes nothing in the tree, so only the flag is stored
    // and the runtime is not told.
    bool parentActive = !p || p->gameObject().IsActiveInTree();
    active_ = active;
    if (parentActive) runtime_->ActivationChanged(*this, active);
}

void GameObject::Attach(std::unique_ptr<Component> c, uint32_t hookMask) {
    // Set before the runtime hears of the component, since a behaviour reaches its runtime and
    // transform through the owner.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (auto* b = As<Behaviour>(raw)) {
        b->hooks_ = hookMask;
        b->serial_ = runtime_->nextSerial_++;
        runtime_->ComponentAttached(*this, *b);
    }
}

GameObject* GameObject::Find(std::string_view path) const {
    if (path.empty()) return const_cast<GameObject*>(this);
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Transform* child : transform_.children()) {
        GameObject& g = child->gameObject();
        if (g.name_ != head) continue;
        // A failed branch does not end the search: with two children named "Panel", "Panel/Play"
        // is found under the second when the first has no "Play".
        if (GameObject* found = g.Find(rest)) return found;
    }
    return nullptr;
}

GameObject* GameObject::Child(int i) const {
    Transform* t = transform_.Child(i);
    return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_.parent();
    return p ? &p->gameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name_ + "/" + path;
    return path;
}

}  // namespace engine
