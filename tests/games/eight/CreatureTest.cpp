// The creatures: what a bullet does to them by where it strikes, and what they cost the rig.
#include <gtest/gtest.h>

#include "engine/physics/Body.h"
#include "tests/games/eight/GameEightFixture.h"

namespace {

using namespace game_eight_test;

// A pooled bullet put `back` metres in front of `target`, pointed at it, and launched.
GEightBulletController& ShootAt(Town& t, engine::Transform& target, float back = 2.0f) {
    engine::GameObject& o = *t.pc->Spares.at(0);
    const engine::Vec3 aim = target.position();
    const engine::Vec3 from = aim + engine::Vec3{0.0f, 0.0f, -back};
    o.transform().SetPositionAndRotation(from, engine::Quat::LookRotation(aim - from));
    auto* b = o.Get<GEightBulletController>();
    // Switching a bullet on launches it; one that is already active has to be fired by hand.
    // Either way, place and direction must be set first.
    if (o.IsActive())
        b->Fire();
    else
        o.SetActive(true);
    return *b;
}

// A bullet not yet launched is slow as well, so the impact effect has to be on too.
bool Stopped(const GEightBulletController& b) {
    return b.BulletBody->velocity().Length() < 1e-3f && b.Effect->IsActive();
}

// A creature standing at `at`, running, far from the rig.
GEightEnemyController& Stand(Town& t, int i, engine::Vec3 at) {
    GEightEnemyController& e = *t.enemies.at(static_cast<std::size_t>(i));
    e.gameObject().SetActive(true);
    e.Spawn(at, 0.0f);
    e.Player = nullptr;  // holds still where it was put
    return e;
}

TEST(GameEightHits, WhereTheBulletStrikesDecidesAndOnlyALivingCreatureScores) {
    struct Case {
        const char* name;
        const char* part;
        bool killedFirst;
        int score;
        bool alive;
    };
    const Case cases[] = {
        {"weak point of a living creature", "Model/Head", false, 1, false},
        {"body of a living creature", "Model/BodyBox", false, 0, true},
        {"weak point of a body lying dead", "Model/Head", true, 0, false},
    };
    for (const Case& c : cases) {
        Town t;
        t.SilenceTheGun();
        GEightEnemyController& e = Stand(t, 0, {0.0f, 0.0f, 20.0f});
        if (c.killedFirst) {
            e.TakeSeriousDamage();
            // The kill that set up this case has scored; back at 0, the score shows what the
            // bullet alone adds.
            t.pc->Score = 0;
            t.h.StepSeconds(1.5f);  // the death clip has laid the body down
        }
        t.h.Step();
        // Counted after any earlier kill, so a creature that was already dead is expected to add
        // nothing, and only one that this bullet kills adds one.
        const int queued = t.spawner->EnemyQueue.size();
        engine::Transform& part = e.gameObject().Find(c.part)->transform();
        GEightBulletController& b = ShootAt(t, part, c.killedFirst ? 1.2f : 2.0f);
        ASSERT_TRUE(t.StepUntil([&] { return Stopped(b); }, 0.5f)) << c.name << ": the bullet flew on";
        EXPECT_EQ(t.pc->Score, c.score) << c.name;
        EXPECT_EQ(e.Alive, c.alive) << c.name;
        EXPECT_EQ(e.Health, c.alive ? 100 : 0) << c.name;
        EXPECT_EQ(t.spawner->EnemyQueue.size(), queued + (c.killedFirst || c.alive ? 0 : 1))
            << c.name << ": a dead creature goes back into the queue once";
        EXPECT_TRUE(e.gameObject().IsActive()) << c.name << ": the body stays where it fell";
    }
}

TEST(GameEightHits, OneWeakPointHitKillsInEveryStateAndScoresOncePerSpawn) {
    struct Case {
        const char* name;
        // Brings a running creature into the state to be tested; a plain function pointer is
        // enough, as the lambdas capture nothing.
        void (*into)(GEightEnemyController&);
    };
    const Case cases[] = {
        {"running", [](GEightEnemyController&) {}},
        {"attacking", [](GEightEnemyController& e) { e.DoAttack(); }},
        {"flinching", [](GEightEnemyController& e) { e.Damage(); }},
        {"idle", [](GEightEnemyController& e) { e.GoIdle(); }},
        {"walking", [](GEightEnemyController& e) { e.Walk(); }},
    };
    for (const Case& c : cases) {
        Town t;
        t.SilenceTheGun();
        GEightEnemyController& e = Stand(t, 2, {4.0f, 0.0f, 20.0f});
        c.into(e);
        t.h.StepSeconds(0.2f);
        e.TakeSeriousDamage();
        // A second blow in the same frame, before any step could have changed the state, must not
        // score again: the kill has to mark the creature dead at once.
        e.TakeSeriousDamage();
        t.h.StepSeconds(0.2f);
        EXPECT_EQ(t.pc->Score, 1) << c.name;
        EXPECT_FALSE(e.Alive) << c.name;
        EXPECT_FALSE(e.agent->enabled()) << c.name;
        EXPECT_EQ(e.Anim->currentState(), "Death") << c.name;
        // Spawned again, it can be killed and scored again.
        e.Spawn({4.0f, 0.0f, 20.0f}, 0.0f);
        t.h.Step();
        EXPECT_EQ(e.Anim->currentState(), "Run") << c.name;
        e.TakeSeriousDamage();
        EXPECT_EQ(t.pc->Score, 2) << c.name;
    }
}

TEST(GameEightAttacks, StayingInReachCostsOneHitAndComingBackAnother) {
    Town t;
    t.SilenceTheGun();
    engine::Transform& rig = t.pc->transform();
    rig.SetPosition({0.0f, 1.6f, 0.0f});
    t.h.Step();
    // Player is null, so the creature stays put and only the rig's moves decide what is in reach.
    // It stands 1 m from the rig along z, and by the end of the next frame that has cost 5 of the
    // 100 health.
    GEightEnemyController& e = Stand(t, 0, {0.0f, 0.0f, 1.0f});
    t.h.Step();
    EXPECT_TRUE(e.atk_position);
    EXPECT_EQ(t.pc->Health, 95);
    // Five attack clips while the rig stays, alternating between the two blows.
    std::vector<std::string> clips;
    for (int i = 0; i < 250; ++i) {
        t.h.Step();
        const std::string& s = e.Anim->currentState();
        // Notes a clip only when the state changes, so the list holds the order of the blows, not
        // one entry a frame. Over all 250 frames the health may not move from 95.
        if (clips.empty() || clips.back() != s) clips.push_back(s);
    }
    EXPECT_EQ(t.pc->Health, 95);
    ASSERT_GE(clips.size(), 4u);
    EXPECT_EQ(clips[0], "Attack1");
    EXPECT_EQ(clips[1], "Attack2");
    EXPECT_EQ(clips[2], "Attack1");
    EXPECT_TRUE(e.Attack);

    // The rig leaves: the attack ends, the chase would go on. Back in reach: another hit.
    rig.SetPosition({0.0f, 1.6f, -8.0f});
    t.h.StepSeconds(1.0f);
    EXPECT_FALSE(e.atk_position);
    EXPECT_FALSE(e.Attack);
    EXPECT_TRUE(e.agent->enabled());
    rig.SetPosition({0.0f, 1.6f, 0.0f});
    // Reach was lost and is entered again, so a second hit takes 95 to 90.
    t.h.Step(2);
    EXPECT_EQ(t.pc->Health, 90);

    // A dead creature ignores the rig.
    e.TakeSeriousDamage();
    // The same leaving and returning that cost 5 above; from a dead creature it costs nothing.
    rig.SetPosition({0.0f, 1.6f, -8.0f});
    t.h.Step(2);
    rig.SetPosition({0.0f, 1.6f, 0.0f});
    t.h.Step(2);
    EXPECT_EQ(t.pc->Health, 90);
}

TEST(GameEightAttacks, TwentyHitsEndARunThatStartedAt100) {
    Town t;
    t.SilenceTheGun();
    t.gc->StartGameButton();
    t.h.StepSeconds(1.0f);
    // Nineteen hits of 5 leave 5, and the menu stays shut; the twentieth reaches 0 and ends the
    // run. No frame is stepped from here to the end, so GetHurt itself has to bring the text, the
    // menu and the rest up to date.
    for (int i = 0; i < 19; ++i) t.pc->GetHurt();
    EXPECT_EQ(t.pc->Health, 5);
    EXPECT_FALSE(t.Find("Player/GameOverMenu").IsActive());
    EXPECT_EQ(t.Text("Player/Head/Health"), "5");
    t.pc->GetHurt();
    EXPECT_EQ(t.pc->Health, 0);
    EXPECT_EQ(t.Text("Player/Head/Health"), "0");
    EXPECT_TRUE(t.Find("Player/GameOverMenu").IsActive());
    EXPECT_TRUE(t.Find("Player/Head/Pointer").IsActive());
    EXPECT_FALSE(t.pc->agent->enabled()) << "the rig stands still";
    // The end of the run also puts the rig back at its start, stops further spawning and switches
    // each creature off.
    EXPECT_LT(engine::Distance(t.pc->transform().position(), t.pc->StartPosition), 1e-4f);
    EXPECT_FALSE(t.spawner->AllowSpawn);
    for (auto* e : t.enemies) EXPECT_FALSE(e->gameObject().IsActive());
}

}  // namespace
