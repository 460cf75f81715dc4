// Game Two's tiles: all made as the scene starts, so laying the first path makes nothing, and a
// tile made ahead takes the floor drawn for it as if it had been made as that variant.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "tests/games/two/GameTwoFixture.h"

namespace {

using namespace game_two_test;

void Materials(engine::GameObject& o, std::vector<const engine::Material*>& out) {
    if (auto* r = o.Get<engine::MeshRenderer>()) out.push_back(r->material().get());
    for (engine::Transform* c : o.transform().children()) Materials(c->gameObject(), out);
}

TEST(GameTwoPool, TilesAreMadeBeforeTheFirstFrameAndDressedAsTheirVariant) {
    testing_support::Harness h;
    Runner r = BuildRunner(h);
    EXPECT_EQ(CountNamed(h.rt(), "Brick"), 12);
    const std::size_t objects = h.rt().objectCount();
    h.Step();  // the first path is laid
    EXPECT_EQ(h.rt().objectCount(), objects);
    EXPECT_EQ(r.gc->Bricks.size(), 12u);

    for (int variant : {0, 1}) {
        engine::GameObject& made = h.rt().Create(games::two::BrickTemplate(variant), {}, engine::Quat::Identity());
        engine::GameObject& dressed = h.rt().Create(games::two::BrickTemplate(1 - variant), {}, engine::Quat::Identity());
        games::two::DressBrick(dressed, variant);
        std::vector<const engine::Material*> a, b;
        Materials(made, a);
        Materials(dressed, b);
        EXPECT_EQ(a, b) << "variant " << variant;
    }
}

}  // namespace
