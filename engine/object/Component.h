#pragma once
// Anything attached to an object. Behaviours (below) add the enabled flag and the engine's hooks.

namespace engine {

class GameObject;
class Transform;
class Runtime;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Runtime& runtime() const;

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
};

}  // namespace engine
