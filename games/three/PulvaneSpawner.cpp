/*
 * Recycles a fixed pool of boxes. OnFrame adds up distance and decides which kinds go out; Place
 * takes the front box of the ring, dresses it and returns it to the back. Movement is separate:
 * each PulvaneMover reads the static AllowMove and Speed, so one write steers them all.
 */
#include "games/three/PulvaneSpawner.h"

#include "engine/object/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"

namespace games::three {

namespace {
// The tag each kind of box carries, by its material's index.
const char* const kTags[3] = {"red", "blue", "enemy"};
}  // namespace

void PulvaneSpawner::OnStart() {
    // The scene sizes the ring as it is built, so the first start of play makes nothing.
    if (Boxes.capacity() != static_cast<int>(Pulvanees.size())) Boxes.Reset(static_cast<int>(Pulvanees.size()));
    for (engine::Transform* box : Pulvanees) Boxes.PushBack(box);
}

void PulvaneSpawner::Reset() {
    for (engine::Transform* box : Pulvanees) box->gameObject().SetActive(false);
    *AllowMove = false;
}

void PulvaneSpawner::OnFrame() {
    *Speed = PulvaneSpeed;
    if (!AllowSpawm) return;
    // At speed 10 a 0.02 s frame adds 0.2, so a gap of 4.9 is passed on the 25th frame, at 5.0.
    Gaptracker += *Speed * time().deltaTime;
    if (!(Gaptracker > SpawnGap)) return;
    Gaptracker = 0.0f;  // the excess is dropped

    engine::Random& rng = random();
    if (rng.Range(0, 100) < 40) {
        const int lane = rng.Range(0, 100) < 50 ? 0 : 1;
        const bool black = rng.Range(0, 100) < BlackChance;
        Place(black ? kBlack : (lane == 0 ? kRed : kBlue), lane);
        return;
    }
    Kind left = kRed, right = kBlue;
    // At most one box of a pair turns black, so the other can still be smashed for a point.
    if (rng.Range(0, 100) < BlackChance) {
        if (rng.Range(0, 100) < 50)
            left = kBlack;
        else
            right = kBlack;
    }
    Place(left, 0);
    Place(right, 1);
}

void PulvaneSpawner::Place(Kind kind, int lane) {
    // Checked before PopFront, so a lane without a spawn point does not lose a box from the ring.
    if (Boxes.empty() || static_cast<std::size_t>(lane) >= SpawnPoints.size()) return;
    engine::Transform* box = Boxes.PopFront();
    engine::GameObject& o = box->gameObject();
    if (auto* r = o.Get<engine::MeshRenderer>(); r && static_cast<std::size_t>(kind) < PulvaneMats.size())
        r->SetMaterial(PulvaneMats[static_cast<std::size_t>(kind)]);
    // A reused box still has its last tag, and the trigger handlers go by the tag alone, so it
    // must change along with the material.
    o.SetTag(kTags[kind]);
    box->SetPosition(SpawnPoints[static_cast<std::size_t>(lane)]->position());
    o.SetActive(true);
    Boxes.PushBack(box);
}

void PulvaneMover::OnFrame() {
    if (!*PulvaneSpawner::AllowMove) return;
    transform().Translate(engine::Vec3{0.0f, 0.0f, -*PulvaneSpawner::Speed * time().deltaTime}, engine::Space::World);
}

}  // namespace games::three
