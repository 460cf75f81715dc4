#include "vr/FaceTheView.h"

#include "engine/math/Quat.h"
#include "engine/object/Transform.h"

namespace vr {

void FaceTheView::OnEnabled() {
    if (!view) return;
    engine::Vec3 ahead = view->forward();
    ahead.y = 0.0f;
    if (ahead.EqualsZero()) return;  // looking straight up or down: the menu stays where it was
    ahead = ahead.Normalized();
    transform().SetPosition(view->position() + ahead * distance);
    transform().SetRotation(engine::Quat::LookRotation(ahead));
}

}  // namespace vr
