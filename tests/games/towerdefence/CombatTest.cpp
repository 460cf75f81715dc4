// The shell's line, the homing bullets and the health counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/games/towerdefence/FieldFixture.h"

namespace {

using namespace td_test;

// Checks the tower defence weapons, health counters and enemy poser in small fixtures. The combat
// tests fill the pools while the fixture loads, and only then take insects, shells and bullets
// from them. Insects are held still with a speed of 0 so that distances stay known. Hits are read
// from the health left, an insect starting with 30, and from the number of impact effects out of
// their pool, which also shows whether something struck twice or not at all.
TEST(TowerDefenceShell, ItsLineStrikesEveryCastleAndInsectOnItOnceWithAnImpactEach) {
    testing_support::Harness h;
    Field f;
    GameObject* castle = nullptr;
    GameObject* muzzle = nullptr;
    GameObject* bystander = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        castle = &Castle(rt, {0.0f, 0.0f, 20.0f});
        muzzle = &rt.CreateObject("Muzzle");
        muzzle->transform().SetPosition({0.0f, 0.5f, 0.0f});
        // Something on the line that is none of the three tags: left alone.
        bystander = &rt.CreateObject("Tree");
        bystander->transform().SetPosition({0.0f, 0.5f, 11.0f});
        bystander->Add<engine::BoxCollider>();
        FillPools(rt, f);
    });
    Enemy& near = InsectAt(f, {0.0f, 0.0f, 8.0f});
    Enemy& far = InsectAt(f, {0.0f, 0.0f, 14.0f});
    near.Speed = far.Speed = 0.0f;

    GameObject* shell = f.shells.Take(muzzle->transform().position(), Quat::Identity());
    shell->Get<BulletTank>()->ShootElement = &muzzle->transform();
    shell->Get<engine::Body>()->AddForce({0.0f, 0.0f, 20.0f}, engine::ForceMode::Impulse);
    h.StepSeconds(1.0f);

    EXPECT_EQ(HpOf(near).EnemyHP, 20);
    EXPECT_EQ(HpOf(far).EnemyHP, 20);
    EXPECT_EQ(castle->Get<TowerHP>()->CastleHp, 10);
    // One each for the two insects and the castle; the untagged tree at z = 11 adds none although
    // it stands on the line.
    EXPECT_EQ(f.impacts.out(), 3);
    EXPECT_FALSE(shell->IsActive());
    // The impacts stand where the line met each of them, nearest first.
    EXPECT_NEAR(f.impacts.at(0).transform().position().z, 7.5f, 0.05f);
    EXPECT_NEAR(f.impacts.at(2).transform().position().z, 19.0f, 0.05f);

    // Just over the 2 s that an impact stays out.
    h.StepSeconds(2.1f);
    EXPECT_EQ(f.impacts.out(), 0) << "impacts go back after 2 s";
}

TEST(TowerDefenceShell, TwoThingsMetInOneStepStillStrikeOnce) {
    testing_support::Harness h;
    Field f;
    GameObject* muzzle = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        muzzle = &rt.CreateObject("Muzzle");
        muzzle->transform().SetPosition({0.0f, 0.5f, 0.0f});
        FillPools(rt, f);
    });
    Enemy& a = InsectAt(f, {0.0f, 0.0f, 3.0f});
    // Only 0.2 behind the first insect, so that with the strong impulse below the shell meets both
    // in one step.
    Enemy& b = InsectAt(f, {0.0f, 0.0f, 3.2f});
    a.Speed = b.Speed = 0.0f;
    h.Step();
    GameObject* shell = f.shells.Take(muzzle->transform().position(), Quat::Identity());
    shell->Get<BulletTank>()->ShootElement = &muzzle->transform();
    shell->Get<engine::Body>()->AddForce({0.0f, 0.0f, 150.0f}, engine::ForceMode::Impulse);
    h.Step(3);
    // One strike takes 10 from the 30. If each of the two contacts set off the line, both insects
    // would be down to 10 and four impacts would be out.
    EXPECT_EQ(HpOf(a).EnemyHP, 20);
    EXPECT_EQ(HpOf(b).EnemyHP, 20);
    EXPECT_EQ(f.impacts.out(), 2);
}

// A tower bullet at a moving insect: an alive target is hit (damage, an effect on it); a target
// gone in flight is flown to where it was last seen, and the bullet vanishes there.
TEST(TowerDefenceTowerBullet, HitsItsTargetOrVanishesWhereTheTargetWasLastSeen) {
    for (bool removedInFlight : {false, true}) {
        SCOPED_TRACE(removedInFlight ? "target removed in flight" : "target alive");
        testing_support::Harness h;
        Field f;
        Tower* tower = nullptr;
        h.LoadFixture([&](engine::Runtime& rt) {
            tower = &TowerAt(rt, f, {-30.0f, 0.0f, 0.0f}, false, 1.0f);
            FillPools(rt, f);
        });
        // The damage comes from the tower the bullet is given, so the insect must end at 30 - 7 =
        // 23.
        tower->dmg = 7;
        Enemy& insect = InsectAt(f, {0.0f, 0.0f, 10.0f});
        insect.Speed = 0.0f;
        GameObject* bullet = f.towerBullets.Take({0.0f, 0.5f, 0.0f}, Quat::Identity());
        auto* b = bullet->Get<TowerBullet>();
        b->target.Set(&insect.transform());
        b->twr = tower;
        h.Step(10);
        // Makes sure that the bullet is still on its way, as otherwise the removal below would not
        // happen in flight.
        ASSERT_TRUE(bullet->IsActive());
        // Read before the release, because an insect back in the pool no longer has a position to
        // rely on.
        const Vec3 lastSeen = insect.transform().position();
        if (removedInFlight) insect.gameObject().Get<PoolItem>()->Release();
        // The limit of 200 frames turns a bullet that never arrives into a failed check instead of
        // an endless loop.
        for (int i = 0; i < 200 && bullet->IsActive(); ++i) h.Step();
        EXPECT_FALSE(bullet->IsActive());
        if (removedInFlight) {
            // Exact equality: the bullet ends on the remembered point itself, not merely near it.
            EXPECT_EQ(bullet->transform().position(), lastSeen);
            EXPECT_EQ(f.impacts.out(), 0);
        } else {
            EXPECT_EQ(HpOf(insect).EnemyHP, 23);
            ASSERT_EQ(f.impacts.out(), 1);
        }
    }
}

// The spit at a castle: damage and one effect on arrival; at a last position one effect, once.
TEST(TowerDefenceSpit, DamagesItsCastleOrMakesOneImpactAtTheLastPosition) {
    for (bool castleGone : {false, true}) {
        SCOPED_TRACE(castleGone ? "castle switched off in flight" : "castle standing");
        testing_support::Harness h;
        Field f;
        GameObject* castle = nullptr;
        h.LoadFixture([&](engine::Runtime& rt) {
            castle = &Castle(rt, {0.0f, 0.0f, 6.0f}, 20);
            FillPools(rt, f);
        });
        Enemy& spitter = InsectAt(f, {0.0f, 0.0f, -5.0f});
        spitter.Speed = 0.0f;
        spitter.Creature_Damage = 4;
        spitter.target.Set(&castle->transform());
        // Called directly, so the shot does not depend on the insect's own timing for attacks.
        spitter.Shooting();
        GameObject& spit = f.spit.at(0);
        ASSERT_TRUE(spit.IsActive());
        h.Step(5);
        // Switched off and not destroyed, so its health can still be read afterwards: 20 if the
        // spit did no harm, against 20 - 4 = 16 for a hit.
        if (castleGone) castle->SetActive(false);
        h.StepSeconds(1.5f);
        EXPECT_FALSE(spit.IsActive());
        EXPECT_EQ(castle->Get<TowerHP>()->CastleHp, castleGone ? 20 : 16);
        // Expected in both cases, unlike the tower bullet, which leaves no effect when its target
        // has gone.
        EXPECT_EQ(f.impacts.out(), 1);
        h.StepSeconds(3.1f);
        EXPECT_EQ(f.impacts.out(), 0);
    }
}

// A counter is re-tagged on the first frame after it reaches 0 or below, and damage goes on
// counting down past 0.
TEST(TowerDefenceHealth, RetagsOnTheFrameAfterZeroAndHasNoLowerBound) {
    testing_support::Harness h;
    GameObject* insect = nullptr;
    GameObject* castle = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        insect = &rt.CreateObject("Insect");
        insect->SetTag("enemyBug");
        insect->Add<EnemyHp>();
        castle = &rt.CreateObject("Castle");
        castle->SetTag("Castle");
        castle->Add<TowerHP>();
    });
    auto& bug = *insect->Get<EnemyHp>();
    auto& keep = *castle->Get<TowerHP>();
    ASSERT_EQ(bug.EnemyHP, 30);
    ASSERT_EQ(keep.CastleHp, 20);

    // Leaves the insect 10 and the castle 1, both still above 0, so a frame must change neither
    // tag.
    bug.Dmg(20);
    keep.Dmg_2(19);
    h.Step();
    EXPECT_EQ(insect->tag(), "enemyBug");
    EXPECT_EQ(castle->tag(), "Castle");

    // Takes away exactly what is left, which tests the border: 0 itself already counts as dead.
    bug.Dmg(10);
    keep.Dmg_2(1);
    EXPECT_EQ(insect->tag(), "enemyBug") << "not before the next frame";
    h.Step();
    EXPECT_EQ(insect->tag(), "Dead");
    EXPECT_EQ(castle->tag(), "Castle_Destroyed");

    // Both counters stand at 0, so the full amounts must show up as -25 and -5, with no clamping
    // after death.
    bug.Dmg(25);
    keep.Dmg_2(5);
    h.Step();
    EXPECT_EQ(bug.EnemyHP, -25);
    EXPECT_EQ(keep.CastleHp, -5);
    EXPECT_EQ(insect->tag(), "Dead");
}

TEST(TowerDefencePoser, DrawsALaneOnEveryActivationAndStrafesWithinReach) {
    struct Case {
        int lane;  // the lane drawn
        float x;
        float speed;  // the speed drawn
    };
    for (const Case c : {Case{0, 0.0f, 0.5f}, Case{1, -2.0f, 1.0f}, Case{2, 2.0f, 1.5f}}) {
        SCOPED_TRACE(c.lane);
        testing_support::Harness h;
        GameObject* model = nullptr;
        h.LoadFixture([&](engine::Runtime& rt) {
            model = &rt.CreateObject("Model");
            auto& p = model->Add<EnemyPoser>();
            p.Height = 0.5f;
            p.SideReach = 2.0f;
            // Switched off while the fixture is built, so that the activation under test comes
            // after the script is in place and uses its draws.
            model->SetActive(false);
        });
        // The order matters: the lane is drawn first and the speed second. Lane 0 is the middle, 1
        // is one SideReach to the left and 2 one to the right, so a reach of 2 gives x = 0, -2 and
        // 2.
        h.rt().random().SetSource(std::make_unique<engine::ScriptedRandom>(std::vector<float>{static_cast<float>(c.lane), c.speed}));
        model->SetActive(true);
        auto& p = *model->Get<EnemyPoser>();
        EXPECT_EQ(model->transform().localPosition(), (Vec3{c.x, 0.5f, 0.0f}));
        EXPECT_NEAR(p.Speed, c.speed, 1e-4f);

        // Strafing starts only now, after the drawn starting position has been checked.
        p.Dynamic = true;
        float lo = 0.0f, hi = 0.0f;
        for (int i = 0; i < 600; ++i) {
            h.Step();
            lo = std::min(lo, model->transform().localPosition().x);
            hi = std::max(hi, model->transform().localPosition().x);
        }
        EXPECT_LT(lo, -1.95f);
        EXPECT_GT(hi, 1.95f);
        // The model may pass its reach by up to one frame's travel before it turns back, so the
        // bound is the reach plus speed times frame time, with a little room for rounding.
        EXPECT_LT(hi, 2.0f + p.Speed * h.frameTime() + 1e-4f);
    }
}

}  // namespace
