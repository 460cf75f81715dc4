#pragma once
// An object of a scene: a name, a tag, a layer, an active flag, one transform and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Cast.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"

namespace engine {

class Runtime;

class GameObject {
public:
    GameObject(Runtime& runtime, uint64_t id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    uint64_t id() const { return id_; }
    Runtime& runtime() const { return *runtime_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string_view tag() const { return tag_; }
    // Tags are few and kept once for the run, in room of their own: tagging in play ("Dead", a
    // fallen castle, a box's colour) allocates nothing.
    void SetTag(std::string_view tag) { tag_ = KeepTag(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    static std::string_view KeepTag(std::string_view tag);
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool IsActive() const { return active_; }
    bool IsActiveInTree() const;
    void SetActive(bool active);
    // Waiting for removal at the end of the frame.
    bool removing() const { return removing_; }
    int sceneId() const { return sceneId_; }

    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        uint32_t mask = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) mask = HookMaskOf<T>();
        Attach(std::move(c), mask);
        return ref;
    }
    template <class T>
    T* Get() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetAll(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
    }
    // The object itself, then its parents up to the root.
    template <class T>
    T* GetInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject().Get<T>()) return found;
        return nullptr;
    }
    // The object itself, then its children depth first; inactive ones only when asked.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !IsActiveInTree()) return nullptr;
        if (T* found = Get<T>()) return found;
        for (Transform* child : transform_.children())
            if (T* found = child->gameObject().GetInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "Panel/Play" below this object; inactive objects are found too.
    GameObject* Find(std::string_view path) const;
    GameObject* Child(int i) const;
    GameObject* parentObject() const;
    // "Canvas/HomePage/Play2": the names from the root down to this object.
    std::string Path() const;

private:
    friend class Runtime;
    void Attach(std::unique_ptr<Component> c, uint32_t hookMask);

    Runtime* runtime_;
    uint64_t id_;
    std::string name_;
    std::string_view tag_ = KeepTag("Untagged");
    int layer_ = 0;
    bool active_ = true;
    bool removing_ = false;
    bool waitingForBatch_ = false;  // built in a batch whose hooks have not run yet
    int sceneId_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Switches an object a scene value names on or off; a value left unset is passed over.
inline void Show(GameObject* o, bool on = true) {
    if (o) o->SetActive(on);
}

}  // namespace engine
