// The automation script: what it accepts, and how it reports what went wrong.
#include <gtest/gtest.h>

#include <sstream>

#include "app/driver/Script.h"
#include "app/driver/ScriptDriver.h"
#include "engine/object/Interact.h"
#include "tests/support/Harness.h"

namespace {

TEST(ScriptParse, BadLinesNameTheLineAndWhatWasWrong) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"frames 2\nfly away\n", "line 2: unknown command 'fly'"},
        {"# comment\n\nscene\n", "line 3: scene needs 1 argument(s), found 0"},
        {"key down escape now\n", "line 1: key takes at most 2 argument(s), found more: 'now'"},
        {"press \"Canvas/Play\n", "line 1: a quote is not closed"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::ParseScript(c.script).error, c.error) << c.script;
}

TEST(ScriptParse, QuotesAndFreeTextKeepBlanksAndEscapes) {
    auto parsed = app::ParseScript(
        "press \"Canvas/Home Page/Play\"\n"
        "expect-text Canvas/Message LEVEL 0\\n5\n"
        "set-pref name string two words\n"
        "   # indented comment\n"
        "expect-log \"Initializing XR...\"\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.commands.size(), 4u);
    EXPECT_EQ(parsed.commands[0].args[0], "Canvas/Home Page/Play");
    EXPECT_EQ(parsed.commands[1].rest, "LEVEL 0\n5");
    EXPECT_EQ(parsed.commands[2].rest, "two words");
    EXPECT_EQ(parsed.commands[3].rest, "Initializing XR...");
    EXPECT_EQ(parsed.commands[3].line, 5);
}

struct Sign : engine::Behaviour, engine::ShowsText {
    std::string text = "GEMS 25";
    std::string shownText() const override { return text; }
};

struct StepHost : app::FrameHost {
    engine::Runtime& rt;
    explicit StepHost(engine::Runtime& r) : rt(r) {}
    bool RunFrame(float dt) override {
        rt.Frame(dt);
        return true;
    }
};

class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        h.LoadFixture([](engine::Runtime& rt) {
            auto& canvas = rt.CreateObject("Canvas");
            rt.CreateObject("Gems", &canvas.transform()).Add<Sign>();
            rt.CreateObject("Hidden", &canvas.transform()).SetActive(false);
        });
    }
    // Runs a script; returns the failure line, or "" when it held.
    std::string Run(const std::string& text) {
        auto parsed = app::ParseScript(text);
        if (!parsed.error.empty()) return parsed.error;
        StepHost host(h.rt());
        app::ScriptDriver driver(h.rt(), host, out);
        driver.SetFrameTime(0.02f);
        return driver.Run(parsed.commands) ? "" : driver.failure();
    }
    testing_support::Harness h;
    std::ostringstream out;
};

TEST_F(Driver, FailedExpectationsSayWhatWasExpectedAndFound) {
    struct Case {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"expect-text Canvas/Gems GEMS 25\nexpect-text Canvas/Gems GEMS 30",
         "line 2: expected text \"GEMS 30\" at Canvas/Gems, found \"GEMS 25\""},
        {"expect-active Canvas/Hidden true", "line 1: expected Canvas/Hidden to be active, found it inactive"},
        {"expect-pref G_2_GMS int 445", "line 1: expected pref G_2_GMS = 445, found 0"},
        {"expect-scene Home", "line 1: expected scene 'Home', found 'Fixture"},
        {"press Canvas/Missing", "line 1: expected an object at Canvas/Missing, found none in scene 'Fixture"},
        {"press Canvas/Gems", "line 1: expected something to press at Canvas/Gems, found an object without a control"},
        {"frames many", "line 1: frames expects a whole number of frames, found 'many'"},
        {"key down warp", "line 1: key expects a key name such as escape, space, a or left, found 'warp'"},
        {"scene 9.1", "line 1: expected a scene named '9.1', found none"},
        {"date 2024-02-30", "line 1: date expects YYYY-MM-DD, found '2024-02-30'"},
        {"expect-log Initializing XR...", "line 1: expected a log line \"Initializing XR...\" since the script started, found none"},
        {"look 90 0", "line 1: look is not available yet in this build"},
    };
    for (const Case& c : cases) {
        std::string failure = Run(c.script);
        EXPECT_EQ(failure.substr(0, std::string(c.failure).size()), c.failure) << c.script;
    }
}

TEST_F(Driver, PlaysAsAPlayerWouldAndPrintsWhatItIsAsked) {
    EXPECT_EQ(Run("set-pref G_2_GMS int 445\n"
                  "expect-pref G_2_GMS int 445\n"
                  "date 2024-03-07\nclock 23:59\n"
                  "key down escape\nframes 1\n"
                  "tilt 0.5\ntouch 10 20\nframes 1\nrelease\n"
                  "print-pref G_2_GMS\nprint-text Canvas/Gems\nprint-active Canvas/Hidden\n"),
              "");
    EXPECT_TRUE(h.input().GetKey(engine::Key::Escape));
    EXPECT_FLOAT_EQ(h.input().acceleration().x, 0.5f);
    ASSERT_EQ(h.input().touchCount(), 1);
    EXPECT_EQ(h.input().GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(engine::FormatDate(h.rt().Now(), "yyyy/MM/dd HH:mm"), "2024/03/07 23:59");
    EXPECT_EQ(out.str(), "pref G_2_GMS = int 445\ntext Canvas/Gems = \"GEMS 25\"\nactive Canvas/Hidden = false\n");
    EXPECT_EQ(Run("seconds 61\n"), "");
    EXPECT_EQ(engine::FormatDate(h.rt().Now(), "yyyy/MM/dd HH:mm"), "2024/03/08 00:00") << "the clock moves on";
}

}  // namespace
