/*
 * Runs a chase by a swarm and the flight of butterflies. The spawner records where its bees stand
 * at the start, and a "Player" collider entering its trigger puts them back there and switches
 * them on. A bee that is switched on schedules its own permission to move, then steps towards the
 * rig each frame. Reaching the rig or meeting a "Fire" collider withdraws that permission, so the
 * next outing begins with the wait again.
 */
#include "games/island/TarvoBee.h"

#include <cassert>

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "games/island/TarvoPlayerShooter.h"

namespace games::island {

void TarvoBee::OnEnabled() { CallLater(&TarvoBee::Allow, AllowTime); }

void TarvoBee::OnFrame() {
    if (!AllowMove) return;
    engine::Transform& t = transform();
    const engine::Vec3 rig = Player->position();
    // Scaled by frame time, so the pace is the same at any frame rate: speed 3 over a 0.02 s frame
    // is a step of 0.06.
    t.SetPosition(engine::MoveTowards(t.position(), rig, Speed * time().deltaTime));
    t.LookAt(rig);
    if (t.position() != rig) return;
    AllowMove = false;
    gameObject().SetActive(false);
    if (engine::GameObject* swarm = gameObject().parentObject()) swarm->SetActive(false);
    auto* shooter = Player->gameObject().Get<TarvoPlayerShooter>();
    assert(shooter && "bees chase the armed rig");
    shooter->ResetGame();
}

void TarvoBee::OnTriggerEntered(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Fire")) return;
    AllowMove = false;
    gameObject().SetActive(false);
}

void BeeSpawner::OnStart() {
    // Positions pair with Bees by index, so the list of bees must not grow after this.
    BeePositions.clear();
    BeePositions.reserve(Bees.size());
    for (engine::Transform* bee : Bees) BeePositions.push_back(bee->position());
}

void BeeSpawner::OnTriggerEntered(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (BeeKeper) BeeKeper->gameObject().SetActive(true);
    for (std::size_t i = 0; i < Bees.size(); ++i) {
        Bees[i]->SetPosition(BeePositions[i]);
        Bees[i]->gameObject().SetActive(true);
    }
}

void tarvo_butterfly::OnStart() {
    // Set before PickTarget, which measures heights from it: a start at y = 5 with Height 2 gives
    // targets between 5 and 7.
    InitialHeight = transform().position().y;
    Speed = random().Range(15.0f, 20.0f);
    const float s = random().Range(0.5f, 1.0f);
    transform().SetLocalScale({s, s, s});
    PickTarget();
    transform().LookAt(Target);
}

void tarvo_butterfly::PickTarget() {
    assert(Boundary.size() >= 4 && "a butterfly's box has four corners");
    Target = {random().Range(Boundary[0]->position().x, Boundary[1]->position().x),
              random().Range(InitialHeight, InitialHeight + Height),
              random().Range(Boundary[2]->position().z, Boundary[3]->position().z)};
}

void tarvo_butterfly::OnFrame() {
    engine::Transform& t = transform();
    t.SetPosition(engine::MoveTowards(t.position(), Target, Speed * time().deltaTime));
    if (t.position() != Target) return;
    Speed = random().Range(15.0f, 20.0f);
    PickTarget();
    t.LookAt(Target);
}

}  // namespace games::island
