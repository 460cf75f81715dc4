// Towers and their range, insects, enemy tanks, the player's tank and the wave spawners.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "tests/games/towerdefence/FieldFixture.h"

namespace {

using namespace td_test;

// A tower keeps its first target until it leaves, is tagged "Dead" or is gone; an insect that
// entered meanwhile is only picked up when it enters again.
TEST(TowerDefenceTower, KeepsItsFirstTargetUntilItLeavesDiesOrIsGone) {
    enum class Loss { Leaves, Dies, Gone };
    for (Loss loss : {Loss::Leaves, Loss::Dies, Loss::Gone}) {
        SCOPED_TRACE(static_cast<int>(loss));
        testing_support::Harness h;
        Field f;
        Tower* tower = nullptr;
        h.LoadFixture([&](engine::Runtime& rt) {
            tower = &TowerAt(rt, f, {}, false, 4.0f);
            tower->shootDelay = 100.0f;  // no bullets in the way
            FillPools(rt, f);
        });
        Enemy& first = InsectAt(f, {0.0f, 0.0f, 3.0f});
        h.Step(2);
        Enemy& second = InsectAt(f, {2.0f, 0.0f, 0.0f});
        h.Step(2);
        ASSERT_TRUE(tower->target.Is(first.gameObject()));

        switch (loss) {
            case Loss::Leaves: first.transform().SetPosition({0.0f, 0.0f, 30.0f}); break;
            case Loss::Dies: HpOf(first).Dmg(30); break;
            case Loss::Gone: first.gameObject().Get<PoolItem>()->Release(); break;
        }
        h.Step(3);
        EXPECT_FALSE(tower->target) << "the second insect is not picked up while it stays";
        EXPECT_FALSE(tower->gameObject().Find("Range")->Get<TowerTrigger>()->lockE);

        second.transform().SetPosition({20.0f, 0.0f, 0.0f});
        h.Step(2);
        second.transform().SetPosition({2.0f, 0.0f, 0.0f});
        h.Step(2);
        EXPECT_TRUE(tower->target.Is(second.gameObject()));
    }
}

TEST(TowerDefenceTower, TurnsItsHeadToTheTargetShootsItAndTurnsBackToRest) {
    testing_support::Harness h;
    Field f;
    Tower* tower = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        tower = &TowerAt(rt, f, {}, false, 6.0f);
        FillPools(rt, f);
    });
    Enemy& insect = InsectAt(f, {4.0f, 0.0f, 0.0f});
    insect.Speed = 0.0f;
    HpOf(insect).EnemyHP = 1000;
    h.StepSeconds(2.0f);
    EXPECT_NEAR(tower->LookAtObj->eulerAngles().y, 90.0f, 1.0f);
    EXPECT_LT(HpOf(insect).EnemyHP, 1000) << "its bullets landed";

    insect.transform().SetPosition({40.0f, 0.0f, 0.0f});
    h.StepSeconds(8.0f);
    EXPECT_NEAR(tower->LookAtObj->localEulerAngles().y, tower->homeY, 1.0f);
    EXPECT_NEAR(tower->homeY, 30.0f, 1e-3f);
}

TEST(TowerDefenceTower, FallsWithAnExplosionWhenItsHealthIsGone) {
    testing_support::Harness h;
    Field f;
    Tower* tower = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        tower = &TowerAt(rt, f, {}, false, 2.0f);
        FillPools(rt, f);
    });
    h.Step();
    tower->TowerHp->Dmg_2(20);
    h.Step();
    EXPECT_FALSE(tower->gameObject().IsActive());
    EXPECT_EQ(f.impacts.out(), 1);
}

// A catcher snatches at its target; the catch damages it; when it dies the arm goes back to rest
// ("T_pose") and the target is dropped.
TEST(TowerDefenceCatcher, ReturnsToRestAndDropsATargetThatDies) {
    testing_support::Harness h;
    Field f;
    Tower* tower = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        tower = &TowerAt(rt, f, {}, true, 3.0f);
        FillPools(rt, f);
    });
    Enemy& insect = InsectAt(f, {0.0f, 0.0f, 2.0f});
    insect.Speed = 0.0f;
    h.StepSeconds(1.0f);
    ASSERT_TRUE(tower->target.Is(insect.gameObject()));
    EXPECT_TRUE(tower->anim_2->GetBool("Attack"));
    EXPECT_FALSE(tower->anim_2->GetBool("T_pose"));
    EXPECT_EQ(f.towerBullets.out(), 0) << "a catcher fires no bullets";

    tower->GetDamage();
    EXPECT_EQ(HpOf(insect).EnemyHP, 20);
    HpOf(insect).Dmg(20);
    h.Step(2);
    EXPECT_FALSE(tower->target);
    EXPECT_FALSE(tower->anim_2->GetBool("Attack"));
    EXPECT_TRUE(tower->anim_2->GetBool("T_pose"));
    tower->GetDamage();
    EXPECT_EQ(HpOf(insect).EnemyHP, 0) << "a dropped target is caught no more";
}

// An insect walks its path, stops and bites at a castle, walks on at its old speed when the castle
// falls, and celebrates at the end of its path.
TEST(TowerDefenceInsect, StopsAtACastleWalksOnWhenItFallsAndCelebratesAtTheEnd) {
    testing_support::Harness h;
    Field f;
    GameObject* castle = nullptr;
    std::vector<engine::Transform*> way;
    h.LoadFixture([&](engine::Runtime& rt) {
        castle = &Castle(rt, {0.0f, 0.0f, 5.0f}, 20);
        way = {&Point(rt, {0.0f, 0.0f, 3.0f}), &Point(rt, {0.0f, 0.0f, 12.0f})};
        FillPools(rt, f);
    });
    Enemy& insect = InsectAt(f, {0.0f, 0.0f, 0.0f}, way);
    h.StepSeconds(3.0f);
    EXPECT_EQ(insect.Speed, 0.0f);
    EXPECT_NEAR(insect.transform().position().z, 3.5f, 0.1f);
    EXPECT_TRUE(insect.anim->GetBool("Attack"));
    EXPECT_FALSE(insect.anim->GetBool("RUN"));

    insect.GetDamage();
    EXPECT_EQ(castle->Get<TowerHP>()->CastleHp, 10);
    insect.GetDamage();
    h.Step();
    ASSERT_EQ(castle->tag(), "Castle_Destroyed");
    h.Step();
    EXPECT_EQ(insect.Speed, 2.0f);
    EXPECT_TRUE(insect.anim->GetBool("RUN"));
    EXPECT_FALSE(insect.anim->GetBool("Attack"));

    h.StepSeconds(6.0f);
    // Within half a unit of the last waypoint counts as past it.
    EXPECT_NEAR(insect.transform().position().z, 12.0f, 0.5f);
    EXPECT_TRUE(insect.anim->GetBool("Victory"));
    EXPECT_TRUE(insect.gameObject().IsActive()) << "a victor stays";
}

// A dead insect stops, plays its death and is removed 5 s after it died: its removal is set once.
TEST(TowerDefenceInsect, IsRemovedFiveSecondsAfterItDies) {
    testing_support::Harness h;
    Field f;
    std::vector<engine::Transform*> way;
    h.LoadFixture([&](engine::Runtime& rt) {
        way = {&Point(rt, {0.0f, 0.0f, 50.0f})};
        FillPools(rt, f);
    });
    Enemy& insect = InsectAt(f, {}, way);
    h.Step(10);
    HpOf(insect).Dmg(30);
    h.Step();
    const float diedAt = insect.transform().position().z;
    EXPECT_TRUE(insect.anim->GetBool("Death"));
    h.StepSeconds(4.9f);
    EXPECT_TRUE(insect.gameObject().IsActive());
    EXPECT_NEAR(insect.transform().position().z, diedAt, 1e-4f);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(insect.gameObject().IsActive());

    // Out of the pool again, it walks from the start with its full health.
    Enemy* next = nullptr;
    for (int i = 0; i < f.insects.size() && next != &insect; ++i) next = &InsectAt(f, {}, way);
    ASSERT_EQ(next, &insect);
    Enemy& again = *next;
    EXPECT_EQ(HpOf(again).EnemyHP, 30);
    EXPECT_EQ(again.gameObject().tag(), "enemyBug");
    h.Step(10);
    EXPECT_GT(again.transform().position().z, 0.1f);
}

// An enemy tank stops at a tank, shells it every `shootDelay`, drives on when the tank leaves,
// and blows up at zero health.
TEST(TowerDefenceEnemyTank, StopsAtATankShellsItDrivesOnAndBlowsUp) {
    testing_support::Harness h;
    Field f;
    EngineTank* player = nullptr;
    std::vector<engine::Transform*> way;
    h.LoadFixture([&](engine::Runtime& rt) {
        player = &PlayerTank(rt, f, {3.0f, 0.0f, 10.0f});
        way = {&Point(rt, {0.0f, 0.0f, 40.0f})};
        FillPools(rt, f);
    });
    GameObject* tank = f.tanks.Take({}, Quat::Identity());
    auto& e = *tank->Get<TankEnemy>();
    e.waypoints = way;
    TowerHP& hp = *player->gameObject().Get<TowerHP>();
    hp.CastleHp = 100;
    h.StepSeconds(8.0f);
    EXPECT_EQ(e.Speed, 0.0f);
    const float stoppedAt = tank->transform().position().z;
    EXPECT_LT(stoppedAt, 10.0f);
    EXPECT_LT(hp.CastleHp, 100) << "its shells landed";

    player->gameObject().transform().SetPosition({60.0f, 0.0f, 10.0f});
    h.StepSeconds(1.0f);
    EXPECT_EQ(e.Speed, 1.0f);
    EXPECT_GT(tank->transform().position().z, stoppedAt);

    // A tank that falls is left behind too.
    player->gameObject().transform().SetPosition({3.0f, 0.0f, 14.0f});
    h.StepSeconds(4.0f);
    ASSERT_EQ(e.Speed, 0.0f);
    hp.CastleHp = 0;
    h.Step(2);
    EXPECT_EQ(e.Speed, 1.0f);

    e.Enemybug->Get<EnemyHp>()->Dmg(30);
    const int effects = f.impacts.out();
    h.Step();
    EXPECT_FALSE(tank->IsActive());
    EXPECT_EQ(f.impacts.out(), effects + 1);
}

// The player's tank fires when the button is released, not pressed, one shell a release at any
// frame rate, from its muzzles in turn.
TEST(TowerDefencePlayerTank, FiresOneShellPerReleaseFromItsMuzzlesInTurn) {
    for (float frame : {0.005f, 0.02f, 0.07f}) {
        SCOPED_TRACE(frame);
        testing_support::Harness h(frame);
        Field f;
        EngineTank* tank = nullptr;
        h.LoadFixture([&](engine::Runtime& rt) {
            tank = &PlayerTank(rt, f, {});
            FillPools(rt, f);
        });
        h.Step();
        for (int shot = 0; shot < 3; ++shot) {
            h.input().SetKey(engine::Key::LeftControl, true);
            h.Step(3);
            EXPECT_EQ(f.shells.out(), shot) << "nothing on the press";
            h.input().SetKey(engine::Key::LeftControl, false);
            h.Step(4);
            ASSERT_EQ(f.shells.out(), shot + 1);
            GameObject& shell = f.shells.at(shot);
            EXPECT_EQ(shell.Get<BulletTank>()->ShootElement, tank->shootElement[static_cast<std::size_t>(shot % 2)]);
            EXPECT_GT(shell.transform().position().z, 1.2f) << "pushed along the turret";
        }
        EXPECT_EQ(tank->n, 1);
    }
}

TEST(TowerDefencePlayerTank, DrivesTurnsAndAimsItsTurretAtThePointer) {
    testing_support::Harness h;
    Field f;
    EngineTank* tank = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        tank = &PlayerTank(rt, f, {});
        GameObject& eye = rt.CreateObject("Camera");
        eye.transform().SetPosition({0.0f, 20.0f, 0.0f});
        eye.transform().SetRotation(Quat::Euler(90.0f, 0.0f, 0.0f));
        tank->cam = &eye.Add<engine::Camera>();
        FillPools(rt, f);
    });
    h.rt().screen().SetSize(800, 600);
    h.input().SetKey(engine::Key::W, true);
    h.Step(50);
    h.input().SetKey(engine::Key::W, false);
    EXPECT_NEAR(tank->transform().position().z, 2.0f, 0.05f) << "2 m/s for a second";

    h.input().SetKey(engine::Key::D, true);
    h.Step(25);
    h.input().SetKey(engine::Key::D, false);
    h.Step();
    EXPECT_NEAR(tank->transform().eulerAngles().y, 30.0f, 0.5f);

    // The pointer at the right edge's middle: a point on the ground due +x of the camera.
    h.input().SetPointer({800.0f, 300.0f});
    h.Step(2);
    const Vec3 p = tank->transform().position();
    const float heading = tank->Tower->transform().eulerAngles().y;
    EXPECT_GT(heading, 90.0f) << "towards +x, a little behind the tank that drove 2 m forward";
    EXPECT_LT(heading, 180.0f);
    EXPECT_GT(p.z, 1.9f);
}

TEST(TowerDefencePlayerTank, ShowsItsDestructionOnce) {
    testing_support::Harness h;
    Field f;
    EngineTank* tank = nullptr;
    GameObject* mesh = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        tank = &PlayerTank(rt, f, {});
        mesh = &rt.CreateObject("Mesh", &tank->transform());
        tank->Meshes = {mesh};
        FillPools(rt, f);
    });
    h.Step();
    tank->TowerHp->Dmg_2(25);
    h.Step(10);
    EXPECT_FALSE(mesh->IsActive());
    EXPECT_TRUE(tank->Check);
    EXPECT_EQ(f.impacts.out(), 1) << "one explosion, not one a frame";
}

// A first unit after `startTime`, then one every `EnemyInterval`, never more than `WaveSize`, even
// when several fall due in one frame; each unit gets the path.
TEST(TowerDefenceWave, SpawnsExactlyItsSizeAfterItsStartTime) {
    struct Case {
        float interval;
        float frame;
    };
    for (const Case c : {Case{0.5f, 0.02f}, Case{0.005f, 0.02f}, Case{0.01f, 0.1f}}) {
        SCOPED_TRACE(c.interval);
        testing_support::Harness h(c.frame);
        Field f;
        WaveSpawn* wave = nullptr;
        h.LoadFixture([&](engine::Runtime& rt) {
            wave = &rt.CreateObject("Wave").Add<WaveSpawn>();
            wave->WaveSize = 5;
            wave->EnemyInterval = c.interval;
            wave->startTime = 1.0f;
            wave->spawnPoint = &Point(rt, {-5.0f, 0.0f, 0.0f});
            wave->WayPoints = {&Point(rt, {0.0f, 0.0f, 100.0f}), &Point(rt, {1.0f, 0.0f, 100.0f})};
            FillPools(rt, f);
        });
        wave->EnemyPrefab = &f.insects;
        h.StepSeconds(0.9f);
        EXPECT_EQ(wave->enemyCount, 0);
        EXPECT_EQ(f.insects.out(), 0);
        h.StepSeconds(0.2f);
        EXPECT_GE(wave->enemyCount, 1);
        h.StepSeconds(5.0f);
        EXPECT_EQ(wave->enemyCount, 5);
        EXPECT_EQ(f.insects.out(), 5);
        EXPECT_EQ(f.insects.at(4).Get<Enemy>()->waypoints.size(), 2u);
    }
}

}  // namespace
