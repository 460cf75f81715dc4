// Hand-over from service threads to the game's thread, and the services holder.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "services/ads/FakeAdService.h"
#include "services/ads/LocalAdService.h"
#include "services/analytics/LocalAnalytics.h"
#include "services/common/MainThread.h"
#include "services/common/Services.h"
#include "services/messaging/LocalMessaging.h"
#include "tests/support/Harness.h"

namespace {

using services::MainThread;

// Writes down when the frame hooks run, to see the posted calls come first.
struct FrameMark : engine::Behaviour {
    // Not owned, and used without a check in OnFrame, so it has to be set before the first frame
    // runs.
    std::vector<std::string>* order = nullptr;
    void OnFrame() override { order->push_back("frame"); }
};

TEST(MainThreadHandOver, CallsPostedFromAWorkerRunOnTheMainThreadBeforeTheFrameHooks) {
    testing_support::Harness h;
    std::vector<std::string> order;
    h.LoadFixture([&](engine::Runtime& rt) { rt.CreateObject("Mark").Add<FrameMark>().order = &order; });
    MainThread& main = MainThread::Of(h.rt());
    const std::thread::id mainId = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;

    // The worker is joined before any frame is stepped, so both lists are touched by the main
    // thread alone and need no lock. The index is captured by value because the loop variable is
    // gone by the time the calls run.
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            main.Post([&, i] {
                ranOn.push_back(std::this_thread::get_id());
                order.push_back("call" + std::to_string(i));
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs between frames";
    EXPECT_EQ(main.queue()->pending(), 3u);

    h.Step();
    // One frame empties the whole queue in posting order, then runs the hooks.
    EXPECT_EQ(order, (std::vector<std::string>{"call0", "call1", "call2", "frame"}));
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, mainId));
    EXPECT_EQ(main.threadId(), mainId);
}

TEST(MainThreadHandOver, ARepostWaitsAFrameAndAFailingCallIsLoggedWithoutStoppingTheRest) {
    testing_support::Harness h;
    h.LoadFixture([](engine::Runtime&) {});
    MainThread& main = MainThread::Of(h.rt());
    int again = 0, after = 0;
    // The outer call runs in the first step and puts the inner one in the queue for the second. If
    // new calls ran in the same pass, one that keeps reposting itself would never let the frame
    // end.
    main.Post([&] { main.Post([&] { ++again; }); });
    // The exception must be caught around this one call: the next call still has to run in the
    // same frame, so after is already 1 when again is still 0.
    main.Post([] { throw std::runtime_error("bad reply"); });
    main.Post([&] { ++after; });

    h.Step();
    EXPECT_EQ(again, 0);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(h.log().Contains("A service call failed on the main thread: bad reply"));
    h.Step();
    EXPECT_EQ(again, 1);
}

TEST(MainThreadHandOver, CallsOfAServiceThatHasEndedAreDropped) {
    testing_support::Harness h;
    h.LoadFixture([](engine::Runtime&) {});
    auto& queue = *MainThread::Of(h.rt()).queue();
    int ran = 0;
    {
        // The first call runs while the token is alive, so ran becomes 1. The second is already
        // queued when End() is called and is dropped at the next step, which keeps calls from
        // reaching into an object that has gone.
        services::LifeToken life;
        services::PostWhileAlive(queue, life, [&] { ++ran; });
        h.Step();
        services::PostWhileAlive(queue, life, [&] { ++ran; });
        life.End();
    }
    h.Step();
    EXPECT_EQ(ran, 1);
}

TEST(ServicesHolder, LocalImplementationsByDefaultAndDoublesWhenSet) {
    testing_support::Harness h;
    h.LoadFixture([](engine::Runtime&) {});
    services::Services& s = services::Services::Of(h.rt());
    // Asking twice gives the same holder, so a double set through one reference is seen by whoever
    // asks later.
    EXPECT_EQ(&s, &services::Services::Of(h.rt()));
    EXPECT_NE(dynamic_cast<services::LocalAdService*>(&s.ads()), nullptr);
    EXPECT_NE(dynamic_cast<services::LocalAnalytics*>(&s.analytics()), nullptr);
    EXPECT_NE(dynamic_cast<services::LocalMessaging*>(&s.messaging()), nullptr);

    // Replacing the local ads mid-load: its worker stops and its reply never arrives.
    int replies = 0;
    s.ads().Load("unit", s.ads().DefaultRequest(), [&](const services::AdLoadResult&) { ++replies; });
    // Half a second is 25 frames, and the test relies on the load still being under way after
    // them. The 100 frames after the swap give a late reply time to show up.
    h.StepSeconds(0.5f);
    s.SetAds(std::make_unique<services::FakeAdService>());
    h.StepSeconds(2.0f);
    EXPECT_EQ(replies, 0);
    EXPECT_NE(dynamic_cast<services::FakeAdService*>(&s.ads()), nullptr);
}

TEST(ServicesHolder, TheRunCanEndWhileAnAdIsUpAndALoadIsOnTheWorker) {
    // Held by pointer so that the test can end the runtime at a chosen moment.
    auto h = std::make_unique<testing_support::Harness>();
    h->LoadFixture([](engine::Runtime&) {});
    services::RewardedAdService& ads = services::Services::Of(h->rt()).ads();
    services::AdHandle shown;
    ads.Load("unit", {}, [&](const services::AdLoadResult& r) { shown = r.ad; });
    // The worker runs on real time while frames run on simulated time, so stepping alone could use
    // up all the frames before the worker is done. Waiting up to a millisecond per turn gives it
    // room, and 500 turns bound the wait if no ad comes.
    for (int i = 0; i < 500 && !shown; ++i) {
        h->Step();
        services::MainThread::Of(h->rt()).queue()->WaitUntilPending(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(shown);
    ads.Show(shown, {});
    ads.Load("unit", {}, {});
    h->Step(3);
    // Makes sure the ad really is on the screen, as otherwise the teardown below would prove
    // nothing.
    ASSERT_NE(h->rt().Find("RewardedAd"), nullptr);
    // Ending the runtime here, before the locals go, also keeps the first load's callback from
    // outliving the handle it refers to.
    h.reset();  // objects go first, then the services with their worker
}

}  // namespace
