/*
 * Scatters pillars and rings inside a cell, and lays out and animates the dock's figures. The
 * LayOut functions run while a scene is built and take their numbers from the caller or from fixed
 * steps; ResetCell and the figures' timer use the game's dice during play. Pillar entries must not
 * be null, while Ring may be.
 */
#include "games/six/GameSixStage.h"

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"

namespace games::six {

using engine::Vec3;

void GameSixCellController::ResetCell() {
    engine::Random& dice = random();
    const int32_t r = dice.Range(0, 100);
    if (Ring) {
        if (r > 80) {
            Ring->gameObject().SetActive(true);
            const float x = dice.Range(-25.0f, 25.0f);
            const float y = dice.Range(-25.0f, 25.0f);
            Ring->SetLocalPosition({x, y, Ring->localPosition().z});
        } else {
            Ring->gameObject().SetActive(false);
        }
    }
    for (engine::Transform* p : Pillers) {
        const float x = dice.Range(-25.0f, 25.0f);
        const float y = dice.Range(-25.0f, 25.0f);
        // Local z is height and the cell's scale is 2, so centres lie from -10 to 23.8. A pillar
        // 60 tall then spans at least -6.2 to 20, which includes the flight height of 10.5.
        const float z = dice.Range(-5.0f, 11.9f);
        p->SetLocalPosition({x, y, z});
        const float sx = dice.Range(2.0f, 5.0f);
        const float sy = dice.Range(2.0f, 5.0f);
        p->SetLocalScale({sx, sy, p->localScale().z});
    }
}

// Treats every child as a pillar, so the ring has to be added afterwards or it would be moved and
// stretched too.
void GameSixCellController::LayOut(engine::GameObject& cell, const Draw& draw) {
    for (engine::Transform* child : cell.transform().children()) {
        const float x = draw(-25.0f, 25.0f);
        const float y = draw(-25.0f, 25.0f);
        const float z = draw(0.0f, 11.9f);
        child->SetLocalPosition({x, y, z});
        const float sx = draw(2.0f, 5.0f);
        const float sy = draw(2.0f, 5.0f);
        child->SetLocalScale({sx, sy, child->localScale().z});
    }
}

void six_worker::OnFrame() {
    counter += time().deltaTime;
    if (counter <= delay) return;
    delay = random().Range(5.0f, 8.0f);
    counter = 0.0f;
    if (anim) anim->Play();
}

void six_worker::LayOut(engine::GameObject& column) {
    const std::vector<engine::Transform*>& children = column.transform().children();
    if (children.empty()) return;
    const float y0 = children[0]->position().y;
    std::string name = "1";
    children[0]->gameObject().SetName(name);
    for (std::size_t n = 1; n < children.size(); ++n) {
        engine::Transform* child = children[n];
        // World x becomes 0, so the column must be laid out before it is moved to its place. From
        // y0 1.25 the next two land at 0.85 and 0.45.
        child->SetPosition(Vec3::Up() * (y0 - 0.4f * static_cast<float>(n)) + Vec3::Forward() * child->position().z);
        name += '1';
        child->gameObject().SetName(name);
    }
}

void worker::LayOut(engine::GameObject& row, const Draw& draw) {
    for (engine::Transform* child : row.transform().children()) {
        const Vec3 s = child->localScale();
        // Width alone is redrawn; the planks keep their thickness, depth and spacing.
        child->SetLocalScale({draw(2.0f, 5.0f), s.y, s.z});
    }
}

}  // namespace games::six
