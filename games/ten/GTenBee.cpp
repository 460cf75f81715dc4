/*
 * Drives each bee from a flag the whole swarm shares: the first to catch the player clears it
 * before reporting, so the others return at the top of their frame and one catch means one game
 * over.
 */
#include "games/ten/GTenBee.h"

#include "engine/math/MathUtil.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "games/ten/GTenPlayerController.h"

namespace games::ten {

void GTenBee::OnStart() { Speed = random().Range(MinMaxSpeed.x, MinMaxSpeed.y); }

void GTenBee::OnFrame() {
    if (!*AllowMove || !Player) return;
    const engine::Vec3 target = Player->position();
    engine::Transform& t = transform();
    if (engine::Distance(t.position(), target) < kChaseRange)
        t.SetPosition(engine::MoveTowards(t.position(), target, Speed * time().deltaTime));
    t.LookAt(target);
    // Measured again after the move, so a bee closing from 0.55 to 0.46 this frame catches now,
    // not next frame.
    if (engine::Distance(t.position(), target) < kCatchDistance) {
        *AllowMove = false;
        if (PC) PC->GameOver();
    }
}

void GTenBee::SendBack() {
    const float x = random().Range(X.x, X.y);
    const float y = random().Range(Y.x, Y.y);
    const float z = random().Range(Z.x, Z.y);
    transform().SetPosition({x, y, z});
    Speed = random().Range(MinMaxSpeed.x, MinMaxSpeed.y);
}

void GTenBee::OnContact(const engine::Contact& contact) {
    if (!contact.other || !contact.other->gameObject().CompareTag("Fire")) return;
    SendBack();
    if (PC) PC->AddScore();
}

}  // namespace games::ten
