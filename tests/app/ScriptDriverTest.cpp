// The automation script: what it accepts, and how it reports what went wrong.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/driver/AppMain.h"

#include "app/driver/Script.h"
#include "app/driver/ScriptDriver.h"
#include "engine/object/Interact.h"
#include "engine/scene/Scenes.h"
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

// Every bad line is found when the script is read, so a script with one runs nothing (exit 2);
// numbers outside what a command can mean are bad lines too.
TEST(ScriptParse, NumbersWordsAndQuotesAreCheckedWithTheLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The message quotes the argument at fault and not the whole line, so "look 0 91" names 91,
    // since the 0 before it was accepted. Several values sit just past a limit: 2147483648 is one
    // more than a 32-bit int holds, and 24:00 is one minute after the last valid time. The words
    // nan and inf are here because common number parsers read them as numbers, while a script must
    // refuse them.
    const Case cases[] = {
        {"frames -5", "frames expects a whole number of frames, found '-5' (0 to 1000000)"},
        {"frames abc", "frames expects a whole number of frames, found 'abc' (0 to 1000000)"},
        {"frames 99999999999999999999",
         "frames expects a whole number of frames, found '99999999999999999999' (0 to 1000000)"},
        {"frames 2 nan", "frames expects a frame time in seconds, found 'nan' (0 to 1)"},
        {"seconds 1e9", "seconds expects a number of seconds, found '1e9' (0 to 3600)"},
        {"seconds -inf", "seconds expects a number of seconds, found '-inf' (0 to 3600)"},
        {"key down NOPE", "key expects a key name such as escape, space, a or left, found 'NOPE'"},
        {"key held space", "key expects down or up, found 'held'"},
        {"date 2024-13-45", "date expects YYYY-MM-DD, found '2024-13-45'"},
        {"date 10000-01-01", "date expects YYYY-MM-DD, found '10000-01-01'"},
        {"clock 24:00", "clock expects HH:MM, found '24:00'"},
        {"set-pref x int abc", "set-pref expects a whole number, found 'abc' (-2147483648 to 2147483647)"},
        {"set-pref x int 2147483648",
         "set-pref expects a whole number, found '2147483648' (-2147483648 to 2147483647)"},
        {"expect-pref x float inf", "expect-pref expects a number, found 'inf' (-3.402823466e+38 to 3.402823466e+38)"},
        {"set-pref x bool 1", "set-pref expects the type int, float or string, found 'bool'"},
        {"expect-active Canvas maybe", "expect-active expects true or false, found 'maybe'"},
        {"look 0 91", "look expects a pitch in degrees, found '91' (-90 to 90)"},
        {"attitude 0 0 nan 1", "attitude expects four numbers x y z w, found 'nan' (-1 to 1)"},
        {"tilt 1e40", "tilt expects a sideways acceleration in g, found '1e40' (-10 to 10)"},
        {"touch 10 -1", "touch expects a position x y in pixels, found '-1' (0 to 65535)"},
        {"expect-position Ball 0 0 0 -1", "expect-position expects a tolerance, found '-1' (0 to 1000000)"},
        {"expect-position Ball 0 x 0 1",
         "expect-position expects a world position x y z, found 'x' (-1000000 to 1000000)"},
        {"expect-count Rack -1", "expect-count expects a number of children, found '-1' (0 to 1000000)"},
        {"expect-text Canvas/Gems \"GEMS 25", "a quote is not closed"},
        {"expect-log \"Shot\" fired", "a quoted text must end the line, found 'fired'"},
        {"press \"Canvas/Play\"2", "a closing quote must end the argument, found '2'"},
    };
    for (const Case& c : cases) {
        const app::ScriptParse parsed = app::ParseScript(std::string("frames 1\n") + c.line + "\nframes 1\n");
        EXPECT_EQ(parsed.error, std::string("line 2: ") + c.error) << c.line;
        EXPECT_TRUE(parsed.commands.empty()) << "nothing of a bad script runs";
    }
}

TEST(ScriptParse, QuotesAndFreeTextKeepBlanksAndEscapes) {
    auto parsed = app::ParseScript(
        "press \"Canvas/Home Page/Play\"\n"
        "expect-text Canvas/Message LEVEL 0\\n5\n"
        "set-pref name string two words\n"
        "   # indented comment\n"
        "expect-log \"Initializing XR...\"\n");
    ASSERT_EQ(parsed.error, "");
    // An assertion and not an expectation, because the checks below index the commands and would
    // read past the end of a shorter list.
    ASSERT_EQ(parsed.commands.size(), 4u);
    EXPECT_EQ(parsed.commands[0].args[0], "Canvas/Home Page/Play");
    EXPECT_EQ(parsed.commands[1].rest, "LEVEL 0\n5");
    EXPECT_EQ(parsed.commands[2].rest, "two words");
    EXPECT_EQ(parsed.commands[3].rest, "Initializing XR...");
    EXPECT_EQ(parsed.commands[3].line, 5);
}

// Writes a line each frame it runs, and one when it wakes.
struct Chatter : engine::Behaviour {
    void OnWake() override { log().Debug("Chatter woke"); }
    void OnFrame() override { log().Debug("Chatter ran"); }
};

// Gives print-text and expect-text a text to read at Canvas/Gems. It has no control, which the
// case that presses Canvas/Gems relies on to get its failure.
struct Sign : engine::Behaviour, engine::ShowsText {
    std::string text = "GEMS 25";
    std::string shownText() const override { return text; }
};

// Runs each frame the driver asks for directly on the runtime, with the given frame time and
// without waiting. It only refers to the runtime, which must outlive it; in the fixture the
// harness owns the runtime and outlives each Run.
struct StepHost : app::FrameHost {
    engine::Runtime& rt;
    explicit StepHost(engine::Runtime& r) : rt(r) {}
    bool RunFrame(float dt) override {
        rt.Frame(dt);
        return true;
    }
};

// Plays scripts against a small scene. Each Run makes a new driver, but the harness and the output
// stream belong to the fixture, so a second Run in the same test goes on with the scene, clock,
// input and printed text that the first one left.
class Driver : public ::testing::Test {
protected:
    void SetUp() override {
        // The positions and counts in the tests come from this layout. Rack stands at x 10 and
        // Ball is at (1, 2, 3) relative to it, so Ball's world position is (11, 2, 3). Rack and
        // Canvas each have two children, one of them inactive, so expect-count finds 1 under
        // either.
        h.LoadFixture([](engine::Runtime& rt) {
            auto& canvas = rt.CreateObject("Canvas");
            rt.CreateObject("Gems", &canvas.transform()).Add<Sign>();
            rt.CreateObject("Hidden", &canvas.transform()).SetActive(false);
            auto& rack = rt.CreateObject("Rack");
            rack.transform().SetPosition({10.0f, 0.0f, 0.0f});
            rt.CreateObject("Ball", &rack.transform()).transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
            rt.CreateObject("Spare", &rack.transform()).SetActive(false);
            rt.CreateObject("Talker").Add<Chatter>();
        });
        // Two scenes for the log checks: the quiet one has nothing that logs, while the noisy one
        // writes "Chatter woke" when its object wakes.
        engine::SceneRegistry::Add("DriverQuiet", [](engine::Runtime& rt) { rt.CreateObject("Still"); });
        engine::SceneRegistry::Add("DriverNoisy",
                                   [](engine::Runtime& rt) { rt.CreateObject("Talker").Add<Chatter>(); });
    }
    // Runs a script; returns the failure line, or "" when it held.
    std::string Run(const std::string& text) {
        // A parse error is returned in the same "line N: ..." form as a failure while running, so
        // one table of cases can hold both kinds.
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
    // The cases share one runtime and run in order. The one that loads DriverNoisy stands last
    // because it replaces the fixture scene that the others look into. In the position case Ball
    // is at z 3.00 and 3.50 is expected, which is 0.5 away and more than the 0.1 allowed. The last
    // three show where the log search begins: at the script's start, at the latest print-log or at
    // the latest scene load.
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
        {"expect-position Rack/Ball 11 2 3.5 0.1",
         "line 1: expected Rack/Ball at (11.00, 2.00, 3.50) within 0.1, found (11.00, 2.00, 3.00), 0.5 away"},
        {"expect-position Rack/Gone 0 0 0 1", "line 1: expected an object at Rack/Gone, found none"},
        {"expect-count Rack 2", "line 1: expected 2 active children under Rack, found 1"},
        {"frames 1\nexpect-no-log Chatter ran",
         "line 2: expected no log line \"Chatter ran\" since the script started, found one"},
        {"frames 1\nprint-log\nframes 1\nexpect-no-log Chatter ran",
         "line 4: expected no log line \"Chatter ran\" since the last print-log, found one"},
        {"scene DriverNoisy\nexpect-no-log Chatter woke",
         "line 2: expected no log line \"Chatter woke\" since scene 'DriverNoisy' loaded, found one"},
    };
    for (const Case& c : cases) {
        // Only the beginning is compared, as some expected texts stop inside the scene's name,
        // after 'Fixture, and leave the rest open.
        std::string failure = Run(c.script);
        EXPECT_EQ(failure.substr(0, std::string(c.failure).size()), c.failure) << c.script;
    }
}

TEST_F(Driver, PlaysAsAPlayerWouldAndPrintsWhatItIsAsked) {
    // The script ends without a "key up", so Escape must still be down when the input is checked
    // after the run.
    EXPECT_EQ(Run("set-pref G_2_GMS int 445\n"
                  "expect-pref G_2_GMS int 445\n"
                  "date 2024-03-07\nclock 23:59\n"
                  "key down escape\nframes 1\n"
                  "tilt 0.5\ntouch 10 20\nframes 1\nrelease\n"
                  "print-pref G_2_GMS\nprint-text Canvas/Gems\nprint-active Canvas/Hidden\n"),
              "");
    EXPECT_TRUE(h.input().GetKey(engine::Key::Escape));
    EXPECT_FLOAT_EQ(h.input().acceleration().x, 0.5f);
    // The release comes after the last frame, so no frame has acted on it yet: the input still
    // shows one touch in the phase that frame gave it.
    ASSERT_EQ(h.input().touchCount(), 1);
    EXPECT_EQ(h.input().GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(engine::FormatDate(h.rt().Now(), "yyyy/MM/dd HH:mm"), "2024/03/07 23:59");
    EXPECT_EQ(out.str(), "pref G_2_GMS = int 445\ntext Canvas/Gems = \"GEMS 25\"\nactive Canvas/Hidden = false\n");
    // The clock was set to 23:59 by the first script, so 61 seconds carry it past midnight and the
    // date must change with it, from 7 to 8 March.
    EXPECT_EQ(Run("seconds 61\n"), "");
    EXPECT_EQ(engine::FormatDate(h.rt().Now(), "yyyy/MM/dd HH:mm"), "2024/03/08 00:00") << "the clock moves on";
}

// The expected z of 3.05 is 0.05 from the real one and so within the tolerance of 0.1. After
// print-log, expect-no-log no longer sees the two lines just printed. In the second script it
// likewise starts afresh at the scene load, while expect-log still finds the line written before
// the load.
TEST_F(Driver, ChecksWherePlayersSeeThingsAndWhatWasNotLogged) {
    EXPECT_EQ(Run("print-position Rack/Ball\n"
                  "expect-position Rack/Ball 11 2 3.05 0.1\n"
                  "expect-count Rack 1\n"
                  "expect-count Canvas 1\n"
                  "frames 2\nprint-log\nexpect-no-log Chatter ran\n"),
              "");
    // Two frames give two printed lines. "Chatter woke" is not among them because it was logged in
    // SetUp, before the script started.
    EXPECT_EQ(out.str(), "position Rack/Ball = (11.00, 2.00, 3.00)\nlog Chatter ran\nlog Chatter ran\n");
    // The old scene's last frame and its going are before the new scene loaded.
    EXPECT_EQ(Run("frames 1\nscene DriverQuiet\nexpect-no-log Chatter ran\nexpect-log Chatter ran\n"), "");
}

// The exit status of a scripted run, and what the run leaves in the data folder: a bad line is
// found before the app starts, so not even the store is touched.
TEST(ScriptRun, ExitsZeroOneOrTwoAndABadScriptRunsNothing) {
    // Here saved means that the value 999 reached preferences.json. In the two bad scripts
    // set-pref comes first and is valid, so a run that stopped only on reaching the bad line would
    // have stored it.
    struct Case {
        const char* script;
        int status;
        bool saved;
    } cases[] = {
        {"set-pref G_2_GMS int 999\nframes 1\n", 0, true},
        {"set-pref G_2_GMS int 999\nexpect-scene Home\n", 1, true},  // a failed check still exits in order
        {"set-pref G_2_GMS int 999\nframes 1\nframes -5\n", 2, false},
        {"set-pref G_2_GMS int 999\nexpect-text Canvas \"open\n", 2, false},
    };
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("script-run-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case needs an empty folder: a 999 stored by an earlier case would otherwise be
        // found in the cases that must save nothing.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The unnamed stream closes at the end of this statement, so the script is fully written
        // before RunApp reads it.
        std::ofstream(dir / "run.script") << c.script;
        app::AppOptions options;
        options.headless = true;
        options.scene = "Sandbox";
        options.dataDir = dir.string();
        options.seed = 1;
        options.script = (dir / "run.script").string();
        EXPECT_EQ(app::RunApp(options), c.status);
        std::stringstream stored;
        // When the file does not exist nothing is copied and the text stays empty, which counts as
        // not saved.
        stored << std::ifstream(dir / "preferences.json").rdbuf();
        EXPECT_EQ(stored.str().find("999") != std::string::npos, c.saved) << stored.str();
    }
    std::filesystem::remove_all(dir);
}

// --help tells what each option the parser takes does, and names every scene; an unknown scene
// is refused with the list too.
TEST(CommandLine, HelpDescribesEveryOptionAndNamesTheScenes) {
    const std::string help = app::Help();
    for (const char* option : {"--headless", "--scene", "--frames", "--dt", "--data-dir", "--seed", "--script",
                               "--screenshot", "--help"}) {
        std::string error;
        std::vector<std::string> args{option};
        // Only these two options stand alone; the others get "1", which passes as a number, a name
        // or a path.
        if (std::string(option) != "--headless" && std::string(option) != "--help") args.push_back("1");
        EXPECT_TRUE(app::ParseArguments(args, error).has_value()) << option << ": " << error;
        // The line break and two blanks demand that the option begins a line of the help, so a
        // mention inside another option's description is not enough.
        EXPECT_NE(help.find("\n  " + std::string(option)), std::string::npos) << option << " is not described";
    }
    const std::string list = app::SceneList();
    EXPECT_NE(help.find(list), std::string::npos);
    // A name must follow a blank and end with a comma, or with a line break if it is the last, so
    // a scene whose name is only part of a longer one is not taken as listed.
    for (const std::string& scene : engine::SceneRegistry::Names())
        EXPECT_NE(list.find(" " + scene + (scene == engine::SceneRegistry::Names().back() ? "\n" : ",")), std::string::npos)
            << scene;

    app::AppOptions options;
    options.headless = true;
    options.scene = "Nope";
    options.dataDir = (std::filesystem::temp_directory_path() / ("no-scene-" + std::to_string(::getpid()))).string();
    // Capturing has to start before RunApp, which writes the refusal to stderr, and it lasts until
    // the captured text is fetched.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunApp(options), 2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "there is no scene named 'Nope'; the scenes are:\n" + list);
    // Removing a folder that was never created is no error, so this holds whether or not the
    // refused run made one.
    std::filesystem::remove_all(options.dataDir);
}

}  // namespace
