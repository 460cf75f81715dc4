/*
 * Runs the real hub scene inside a test harness, with the ad, messaging and analytics services
 * replaced by doubles. Building a Hub registers the scenes, fixes the date and puts the doubles
 * in; Start then loads the scene and runs one frame. Calling Start again on the same Hub plays a
 * return from a game, since stored values and app time carry over. The helpers find objects by
 * path on each call, so they stay valid after a reload.
 */
#pragma once
// The hub as tests drive it: a harness with a fixed date and test doubles for the services,
// and short ways to reach the hub's objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/AllMaster.h"
#include "core/Keys.h"
#include "engine/platform/Clock.h"
#include "engine/runtime/Runtime.h"
#include "engine/text/Labels.h"
#include "engine/ui/Controls.h"
#include "home/HomeController.h"
#include "home/Scenes.h"
#include "services/ads/FakeAdService.h"
#include "services/analytics/RecordingAnalytics.h"
#include "services/common/Services.h"
#include "services/messaging/FakeMessaging.h"
#include "tests/support/Harness.h"

namespace hubtest {

inline engine::Date Day(int y, int m, int d) { return engine::Date{y, m, d}; }

class Hub {
public:
    explicit Hub(engine::Date today = Day(2024, 3, 7)) { SetUp(today); }
    // The store in a folder on the disk, read against the collection's key table.
    explicit Hub(const std::filesystem::path& dataFolder, engine::Date today = Day(2024, 3, 7))
        : h(dataFolder, core::kKeyTable) {
        SetUp(today);
    }

    // The doubles go in before any scene loads, so start-up already talks to them.
    void SetUp(engine::Date today) {
        home::RegisterHomeScenes();
        SetDate(today);
        auto& s = services::Services::Of(h.rt());
        auto a = std::make_unique<services::FakeAdService>();
        // The pointer is taken before the move: the runtime's Services then own the double, and it
        // is only valid while h lives.
        ads = a.get();
        s.SetAds(std::move(a));
        auto m = std::make_unique<services::FakeMessaging>();
        messaging = m.get();
        s.SetMessaging(std::move(m));
        auto an = std::make_unique<services::RecordingAnalytics>();
        analytics = an.get();
        s.SetAnalytics(std::move(an));
    }

    // Tied to the present real time, so the date can be moved in the middle of a test.
    void SetDate(engine::Date d) { h.rt().clock().FixDate(d, h.rt().time().realTime); }

    // Loads the hub and runs its first frame (start-up happens there).
    void Start() {
        // A failed load ends only Start; the calling test runs on.
        ASSERT_TRUE(h.Load("Home"));
        h.Step();
    }

    // Needs a loaded hub: the result of Find is not checked. Call it afresh after each Start,
    // which builds a new controller.
    home::HomeController& hub() { return *h.rt().Find("HomeController")->Get<home::HomeController>(); }
    engine::GameObject* Obj(const std::string& path) {
        engine::GameObject* o = h.rt().Find(path);
        // A missing path fails the test here, so EXPECT_FALSE(Active(path)) cannot pass on a
        // misspelt name.
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    bool Active(const std::string& path) {
        engine::GameObject* o = Obj(path);
        return o && o->IsActive();
    }
    bool Press(const std::string& path) {
        engine::GameObject* o = Obj(path);
        if (!o) return false;
        // Returns what the control itself answers.
        if (auto* b = o->Get<engine::Button>()) return b->Press();
        if (auto* t = o->Get<engine::Toggle>()) return t->Press();
        ADD_FAILURE() << "nothing to press at " << path;
        return false;
    }
    std::string Text(const std::string& path) {
        engine::GameObject* o = Obj(path);
        if (!o) return {};
        if (auto* l = o->GetInChildren<engine::TextLabelBase>(true)) return l->text();
        return {};
    }
    core::AllMaster& master() { return **core::AllMaster::master; }

    testing_support::Harness h;
    services::FakeAdService* ads = nullptr;
    services::FakeMessaging* messaging = nullptr;
    services::RecordingAnalytics* analytics = nullptr;
};

inline const std::string kPage = "Canvas/HomePage/";
inline const std::string kStart = "Canvas/StartPage/";

}  // namespace hubtest
