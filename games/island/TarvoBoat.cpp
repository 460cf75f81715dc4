/*
 * Switches the boat between moored and boarded, and runs the exchange of rockets. Boarding changes
 * the player's gravity, speed and pointer as configured, and leaving undoes this. While Fire is
 * set, the boat checks each enemy rocket every frame and launches the interceptor with the same
 * index. The enemy boat launches its single rocket again whenever it finds it inactive.
 */
#include "games/island/TarvoBoat.h"

#include <cassert>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "games/island/TarvoPlayerController.h"
#include "games/island/TarvoRocket.h"

namespace games::island {

void TarvoBoat::OnStart() {
    // OnFrame uses one index for both lists, so a shorter MyRockets would be read past its end.
    assert(MyRockets.size() >= EnemyRockets.size() && "one interceptor for each enemy rocket");
    StartPosition = transform().position();
    StartRotation = transform().eulerAngles();
    // The boat moves between its keeper and the rig as the player boards and leaves.
    if (_Parent) _Parent->ReserveChildren(1);
    if (BoatKeeper) BoatKeeper->ReserveChildren(1);
}

void TarvoBoat::Boat() {
    TarvoPlayerController* player = Player ? Player->gameObject().Get<TarvoPlayerController>() : nullptr;
    if (!OnBoat) {
        OnBoat = true;
        // The parent comes first because the position and angles that follow are local to it.
        transform().SetParent(_Parent, false);
        transform().SetLocalPosition(_Position);
        transform().SetLocalEulerAngles(_Rotation);
        if (Boundary) Boundary->SetActive(true);
        if (player) {
            if (CancelGravity) player->Gravity = false;
            // Zero means the speed is left alone, and leaving makes the same test, so UpdateSpeed
            // must not change between zero and non-zero while aboard. With a speed of 5 and
            // UpdateSpeed 12, boarding saves 5 and sets 12, and leaving gives back 5.
            if (UpdateSpeed != 0.0f) {
                SaveSpeed = player->Speed;
                player->Speed = UpdateSpeed;
            }
        }
        if (CancelUI && UiPointer) UiPointer->SetActive(false);
        *TarvoRocket::ForceStop = false;
    } else {
        OnBoat = false;
        transform().SetParent(BoatKeeper, false);
        transform().SetPosition(StartPosition);
        transform().SetEulerAngles(StartRotation);
        if (Boundary) Boundary->SetActive(false);
        if (player) {
            if (CancelGravity) player->Gravity = true;
            if (UpdateSpeed != 0.0f) player->Speed = SaveSpeed;
        }
        if (CancelUI && UiPointer) UiPointer->SetActive(true);
        if (player) player->AllowIndicator();
    }
}

void TarvoBoat::OnFrame() {
    if (!Fire) return;
    for (std::size_t j = 0; j < EnemyRockets.size(); ++j) {
        engine::Transform* mine = MyRockets[j];
        engine::MeshRenderer* body = EnemyRockets[j];
        // An active interceptor is already in use, and an enemy rocket whose body was not drawn is
        // no target.
        if (mine->gameObject().IsActive() || !body->wasDrawn()) continue;
        if (engine::Distance(transform().position(), body->transform().position()) >= FireDistance) continue;
        if (RocketPoint) mine->SetPositionAndRotation(RocketPoint->position(), RocketPoint->rotation());
        // Pose and target are set before activation, so the rocket never starts with those of its
        // last flight.
        if (auto* rocket = mine->gameObject().Get<TarvoRocket>()) rocket->Target = body->transform().parent();
        mine->gameObject().SetActive(true);
    }
}

void TarvoEnemyBoat::OnFrame() {
    if (!War || !Rocket || Rocket->IsActive()) return;
    if (RocketPoint) Rocket->transform().SetPositionAndRotation(RocketPoint->position(), RocketPoint->rotation());
    Rocket->SetActive(true);
}

void TarvoEnemyTrigger::OnTriggerEntered(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Coming in on foot, 3 units or more from the boat, does not count as entering, yet leaving is
    // reported either way.
    if (Player && Boat && engine::Distance(Player->position(), Boat->position()) < kAboard) Invoke(OnEnter);
}

void TarvoEnemyTrigger::OnTriggerLeft(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) Invoke(OnExit);
}

}  // namespace games::island
