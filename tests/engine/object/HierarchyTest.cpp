// Finding objects and components in the tree, and world placement under parents.
#include <gtest/gtest.h>

#include "tests/support/Harness.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Empty types that serve only as search keys. Health goes on the root and Wing on the deepest
// object, so lookups have to pass through Body, which carries neither.
struct Health : engine::Behaviour {};
struct Wing : engine::Behaviour {};

TEST(Hierarchy, FindByPathAndComponentsUpAndDownTheTree) {
    testing_support::Harness h;
    engine::GameObject *bat = nullptr, *wing = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        bat = &rt.CreateObject("Bat");
        bat->Add<Health>();
        auto& body = rt.CreateObject("Body", &bat->transform());
        wing = &rt.CreateObject("Wing", &body.transform());
        wing->Add<Wing>();
        rt.CreateObject("Wing", &bat->transform());  // a same-named sibling without the deeper path
    });
    EXPECT_EQ(h.rt().Find("Bat/Body/Wing"), wing);
    EXPECT_EQ(h.rt().Find("Bat/Nothing"), nullptr);
    EXPECT_EQ(wing->GetInParent<Health>(), bat->Get<Health>());
    EXPECT_EQ(bat->GetInChildren<Wing>(), wing->Get<Wing>());
    wing->SetActive(false);
    // The search skips inactive objects unless true is passed, so code that looks for something
    // switched off has to ask for it.
    EXPECT_EQ(bat->GetInChildren<Wing>(), nullptr);
    EXPECT_EQ(bat->GetInChildren<Wing>(true), wing->Get<Wing>());
    EXPECT_EQ(h.rt().Find("Bat/Body/Wing"), wing) << "inactive objects are still found by path";
    EXPECT_EQ(wing->Path(), "Bat/Body/Wing");
    EXPECT_EQ(&wing->transform().Root(), &bat->transform());
}

TEST(Hierarchy, WorldPlacementFollowsParentsAndReparentingKeepsTheWorldPose) {
    testing_support::Harness h;
    engine::GameObject *rig = nullptr, *gun = nullptr, *other = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        rig = &rt.CreateObject("Rig");
        gun = &rt.CreateObject("Gun", &rig->transform());
        other = &rt.CreateObject("Other");
    });
    rig->transform().SetPosition({10, 0, 0});
    rig->transform().SetRotation(Quat::Euler(0, 90, 0));
    gun->transform().SetLocalPosition({0, 0, 1});
    // Heading 90 turns local forward to world right.
    EXPECT_EQ(gun->transform().position(), (Vec3{11, 0, 0}));
    EXPECT_EQ(gun->transform().forward(), Vec3::Right());

    // A parent's scale also stretches the child's offset: the local 1 becomes 2, giving 10 + 2 =
    // 12, while the rig itself stays at 10.
    rig->transform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(gun->transform().position(), (Vec3{12, 0, 0}));

    other->transform().SetPosition({0, 5, 0});
    // With true the world position is kept and the local one worked out anew: {12, 0, 0} less the
    // new parent's {0, 5, 0} is {12, -5, 0}.
    gun->transform().SetParent(&other->transform(), true);
    EXPECT_EQ(gun->transform().position(), (Vec3{12, 0, 0}));
    EXPECT_EQ(gun->transform().localPosition(), (Vec3{12, -5, 0}));
    EXPECT_EQ(h.rt().Find("Other/Gun"), gun);
    EXPECT_EQ(h.rt().Find("Rig/Gun"), nullptr);

    gun->transform().SetParent(nullptr, false);
    EXPECT_EQ(h.rt().Find("Gun"), gun) << "a parentless object is a root of its scene";
}

TEST(Hierarchy, MovingUnderAnInactiveParentSwitchesTheObjectOff) {
    testing_support::Harness h;
    // Counts calls rather than setting a flag, so a move that disabled the component twice would
    // fail too.
    struct Counter : engine::Behaviour {
        int disables = 0;
        void OnDisabled() override { ++disables; }
    };
    engine::GameObject *pool = nullptr, *bullet = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        pool = &rt.CreateObject("Pool");
        pool->SetActive(false);
        bullet = &rt.CreateObject("Bullet");
        bullet->Add<Counter>();
    });
    // The bullet's own active flag is never touched; the inactive parent alone must switch it off
    // and run OnDisabled, without waiting for a step.
    bullet->transform().SetParent(&pool->transform());
    EXPECT_FALSE(bullet->IsActiveInTree());
    EXPECT_EQ(bullet->Get<Counter>()->disables, 1);
}

}  // namespace

// A component found through an interface that is not its first base sits at an offset from the
// component; the remembered answer must land on the same place every time, for each concrete type.
struct Glows {
    virtual ~Glows() = default;
    virtual int glow() const = 0;
};
// Glows is the second base and unrelated to Behaviour, so a Glows pointer to a Lamp differs from
// its Behaviour pointer.
struct Lamp : engine::Behaviour, Glows {
    int glow() const override { return 3; }
};
// The padding makes Torch larger than Behaviour, so Glows sits further into a Beacon than into a
// Lamp. An offset remembered for one type would give a wrong address in the other.
struct Torch : engine::Behaviour {
    int pad[5]{};
};
struct Beacon : Torch, Glows {
    int glow() const override { return 7; }
};

TEST(Hierarchy, InterfaceLookupsAnswerTheSameEveryTime) {
    testing_support::Harness h;
    engine::GameObject *lamp = nullptr, *torch = nullptr, *beacon = nullptr;
    h.LoadFixture([&](engine::Runtime& rt) {
        lamp = &rt.CreateObject("Lamp");
        lamp->Add<Lamp>();
        torch = &rt.CreateObject("Torch");
        torch->Add<Torch>();
        beacon = &rt.CreateObject("Beacon");
        beacon->Add<Beacon>();
    });
    // Later rounds repeat the lookups once answers may have been remembered, including the empty
    // ones for Torch.
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(lamp->Get<Glows>(), nullptr);
        // The cast from the concrete type applies the offset known at compile time, which gives
        // the correct address to compare with.
        EXPECT_EQ(lamp->Get<Glows>(), static_cast<Glows*>(lamp->Get<Lamp>()));
        EXPECT_EQ(lamp->Get<Glows>()->glow(), 3);
        EXPECT_EQ(torch->Get<Glows>(), nullptr);
        // A Beacon is a Torch but not the other way round, so a plain Torch must not answer to the
        // derived type.
        EXPECT_EQ(torch->Get<Beacon>(), nullptr);
        ASSERT_NE(beacon->Get<Glows>(), nullptr);
        EXPECT_EQ(beacon->Get<Glows>()->glow(), 7);
        EXPECT_EQ(beacon->Get<Torch>(), static_cast<Torch*>(beacon->Get<Beacon>()));
    }
}
