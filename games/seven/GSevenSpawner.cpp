/*
 * Feeds the track from two rings of ready-made objects. OnFrame publishes the shared Speed,
 * measures distance and calls Send; each GSevenMover then carries its object along while AllowMove
 * is set. Reset hides the objects but leaves the rings' order.
 */
#include "games/seven/GSevenSpawner.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"

namespace games::seven {

void GSevenSpawner::OnStart() {
    Knifes.Reset(static_cast<int>(Obstacles.size()));
    for (engine::Transform* t : Obstacles) Knifes.PushBack(t);
    Gems.Reset(static_cast<int>(Diamonds.size()));
    for (engine::Transform* t : Diamonds) Gems.PushBack(t);
}

void GSevenSpawner::Reset() {
    for (engine::Transform* t : Obstacles) t->gameObject().SetActive(false);
    for (engine::Transform* t : Diamonds) t->gameObject().SetActive(false);
    *AllowMove = false;
}

void GSevenSpawner::Send(games::one::FifoRing<engine::Transform*>& queue, int lane) {
    if (queue.empty() || SpawnPoints.size() < 2) return;
    engine::Transform* t = queue.PopFront();
    t->SetPosition(SpawnPoints[static_cast<std::size_t>(lane)]->position());
    t->gameObject().SetActive(true);
    // Back in line while still on the track, so the set must outlast the trip: 8 logs sent 12
    // apart return after 96 units, long past a runner 40 away.
    queue.PushBack(t);
}

void GSevenSpawner::OnFrame() {
    *Speed = MoveSpeed;
    if (!AllowSpawm) return;
    Gaptracker += *Speed * time().deltaTime;
    if (!(Gaptracker > SpawnGap)) return;
    // The overshoot is dropped: at 1 unit a frame and a gap of 12, the 13th frame sends.
    Gaptracker = 0.0f;
    const int r = random().Range(0, 100);
    const int a = random().Range(0, 100);
    const int lane = a <= 49 ? 0 : 1;
    Send(Knifes, lane);
    // With a = 30 and r = 95, the log takes lane 0 and the diamond lane 1.
    if (r >= 90) Send(Gems, 1 - lane);
}

void GSevenMover::OnFrame() {
    if (*GSevenSpawner::AllowMove)
        transform().Translate(engine::Vec3{0.0f, 0.0f, -1.0f} * (*GSevenSpawner::Speed * time().deltaTime),
                              engine::Space::World);
}

}  // namespace games::seven
