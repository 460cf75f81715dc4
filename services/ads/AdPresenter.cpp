/*
 * Closes and tests the overlay through one shared reference, treating an object already being
 * removed as gone.
 */
#include "services/ads/AdPresenter.h"

#include "engine/runtime/Runtime.h"

namespace services {

void AdPresenter::Close() {
    if (engine::GameObject* root = root_.Get(); root && !root->removing()) root->runtime().Remove(*root);
    root_.Set(nullptr);
}

bool AdPresenter::isOpen() const {
    engine::GameObject* root = root_.Get();
    return root && !root->removing();
}

}  // namespace services
