#include "engine/ui/UiElement.h"

#include "engine/object/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void UiElement::OnWake() {
    woken_ = true;
    transform().AddWatcher(*this);
}
void UiElement::OnEnabled() { Changed(); }
void UiElement::OnDisabled() { Changed(); }
void UiElement::OnRemoved() { transform().RemoveWatcher(*this); }

void UiElement::Changed() {
    if (!woken_) return;  // not shown yet: waking switches it on, and that is a change
    if (!ui_) ui_ = &UiSystem::Of(runtime());
    // An element moved to another tree leaves a gap in the one it was in.
    const Transform& tree = transform().Root();
    if (tree_ && tree_ != &tree) ui_->TreeChanged(*tree_);
    tree_ = &tree;
    ui_->TreeChanged(tree);
}

}  // namespace engine
