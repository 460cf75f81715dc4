// Trails and particles move with the frame, with or without a window.
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/Harness.h"

using namespace engine;

TEST(Trail, KeepsPointsApartAndLetsOldOnesGo) {
    testing_support::Harness h(0.02f);
    TrailRenderer* t = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        t = &rt.CreateObject("Comet").Add<TrailRenderer>();
        t->time = 0.5f;
        t->minVertexDistance = 0.1f;
    });
    // Slower than a point's spacing per frame: points still gather as the distance adds up.
    for (int i = 1; i <= 20; ++i) {
        t->transform().SetPosition({0.03f * static_cast<float>(i), 0, 0});
        h.Step();
    }
    ASSERT_GE(t->points().size(), 5u);
    EXPECT_LE(t->points().size(), 8u);
    for (std::size_t i = 1; i + 1 < t->points().size(); ++i)
        EXPECT_GE((t->points()[i].position - t->points()[i - 1].position).Length(), 0.1f - 1e-5f);
    EXPECT_EQ(t->points().back().position, t->transform().position()) << "the ribbon ends at the object";

    // Standing still, the old points fade away; switched off, the ribbon is gone.
    h.StepSeconds(0.6f);
    EXPECT_LE(t->points().size(), 2u);
    t->transform().SetPosition({5, 0, 0});
    h.Step();
    t->SetEnabled(false);
    EXPECT_TRUE(t->points().empty());
}

TEST(Particles, BurstsPlayAndStop) {
    testing_support::Harness h(0.02f);
    ParticleSystem* ps = nullptr;
    h.LoadFixture([&](Runtime& rt) {
        ps = &rt.CreateObject("Fountain").Add<ParticleSystem>();
        ps->lifetime = 0.5f;
        ps->rate = 50.0f;
        ps->gravity = Vec3::Zero();
        ps->spread = 0.0f;
        ps->speed = 2.0f;
    });
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 10);
    h.StepSeconds(0.25f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_NEAR(ps->particles()[0].position.z, 0.5f, 0.05f) << "straight along forward at the speed";
    h.StepSeconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 0) << "past their lifetime";

    ps->Play();
    h.StepSeconds(0.2f);  // 50 a second
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    ps->Stop();
    h.StepSeconds(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->maxParticles = 5;
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 5);
}
