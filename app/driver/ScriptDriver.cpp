/*
 * Carries out parsed commands against a running Runtime. Run takes them in order until one fails
 * or the app quits; Execute asks the registered handlers first and then its own verbs, and an
 * empty string means that the line held. Commands such as key, touch and tilt just set input
 * state, so a script needs a following line that runs frames for the game to respond. Two marks in
 * the log serve the expectations: one stays at the script's start, the other moves on with scene
 * changes and print-log.
 */
#include "app/driver/ScriptDriver.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "engine/object/Interact.h"
#include "engine/runtime/Runtime.h"

namespace app {

namespace {

// Line breaks are written as \n so that a message or printed value stays on one line.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

// A stream prints up to six significant digits without padding, so 0.5 shows as 0.5 and not as
// 0.500000.
std::string FloatText(float f) {
    std::ostringstream o;
    o << f;
    return o.str();
}

// The first component that shows text decides. The found flag keeps an object without such a
// component apart from one whose text is empty.
std::string TextOf(const engine::GameObject& o, bool& found) {
    for (const auto& c : o.components())
        if (auto* t = engine::As<const engine::ShowsText>(c.get())) {
            found = true;
            return t->shownText();
        }
    found = false;
    return {};
}

}  // namespace

void ScriptDriver::LogMark::SceneUnloading(engine::Runtime& rt, int) {
    // Moves the mark to the end of the log, so lines from the scene being left no longer count
    // against expect-no-log. This also replaces a mark set by print-log.
    line = rt.log().Lines().size();
    since.clear();  // the scene's name is known once it is in
}

ScriptDriver::ScriptDriver(engine::Runtime& runtime, FrameHost& host, std::ostream& out)
    : runtime_(runtime), host_(host), out_(out) {
    // The runtime is given the address of a member, so the driver must stay in place while
    // registered, and the runtime must outlive it for the destructor to take the mark out again.
    runtime_.AddSubsystem(&noLogFrom_);
}

ScriptDriver::~ScriptDriver() { runtime_.RemoveSubsystem(&noLogFrom_); }

bool ScriptDriver::Run(const std::vector<ScriptCommand>& commands) {
    // Both marks begin at the current end of the log, which hides what was logged before the
    // script from its expectations.
    logStart_ = runtime_.log().Lines().size();
    noLogFrom_.line = logStart_;
    for (const ScriptCommand& c : commands) {
        std::string error = Execute(c);
        if (!error.empty()) {
            failure_ = "line " + std::to_string(c.line) + ": " + error;
            return false;
        }
        // A quit ends the script as a success: the lines after it are not run and not reported.
        if (quit_) break;
    }
    return true;
}

std::string ScriptDriver::Frames(int64_t count, float dt) {
    for (int64_t i = 0; i < count; ++i)
        if (!host_.RunFrame(dt)) {
            quit_ = true;
            break;
        }
    return {};
}

// Fills error just when it returns null, so callers test the pointer and pass the text on.
engine::GameObject* ScriptDriver::FindObject(const std::string& path, std::string& error) const {
    engine::GameObject* o = runtime_.Find(path);
    if (!o) error = "expected an object at " + path + ", found none in scene '" + runtime_.activeSceneName() + "'";
    return o;
}

std::string ScriptDriver::Execute(const ScriptCommand& c) {
    const auto& a = c.args;
    const auto& n = c.numbers;  // read and range-checked with the line
    const std::string& v = c.verb;
    std::string error;

    // Handlers come before the built-in verbs, so one registered under a built-in name replaces
    // it.
    if (auto h = handlers_.find(v); h != handlers_.end()) return h->second(c);

    if (v == "scene") {
        // The parser does not look scene names up, so a wrong one shows when its line is reached,
        // after the earlier lines have run.
        if (!engine::SceneRegistry::Has(a[0])) return "expected a scene named '" + a[0] + "', found none";
        // The load lands at the end of one frame; the next frame is the scene's first.
        runtime_.LoadScene(a[0]);
        return Frames(2, frameTime_);
    }
    if (v == "frames") {
        return Frames(static_cast<int64_t>(n[0]), n.size() > 1 ? static_cast<float>(n[1]) : frameTime_);
    }
    if (v == "seconds") {
        // Whole frames that cover the time; with the run's frame time of a millisecond or more,
        // an hour of script time is a few million frames.
        const float frames = std::ceil(static_cast<float>(n[0]) / frameTime_ - 1e-4f);
        return Frames(static_cast<int64_t>(frames), frameTime_);
    }
    if (v == "key") {
        // The lookup is used untested because the parser refused unknown names.
        const engine::Key k = a[1] == "back" ? engine::Key::Escape : *engine::KeyFromName(a[1]);
        runtime_.input().SetKey(k, a[0] == "down");
        return {};
    }
    if (v == "tilt") {
        // Just the sideways part is replaced; the other two axes keep their present values.
        engine::Vec3 acc = runtime_.input().acceleration();
        runtime_.input().SetAcceleration({static_cast<float>(n[0]), acc.y, acc.z});
        return {};
    }
    if (v == "attitude") {
        const engine::Quat q{static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                             static_cast<float>(n[3])};
        // Numbers typed by hand seldom have unit length: 0 0.7 0 0.7 is about 0.99 long and is
        // scaled to 0.7071 for each part.
        runtime_.input().SetAttitude(engine::Normalize(q));
        return {};
    }
    if (v == "touch") {
        const engine::Vec2 at{static_cast<float>(n[0]), static_cast<float>(n[1])};
        // Finger and pointer get the same position, so code that reads either one agrees. The
        // finger stays down until a release line.
        runtime_.input().SetFingerDown(at);
        runtime_.input().SetPointer(at);
        return {};
    }
    if (v == "release") {
        runtime_.input().SetFingerUp();
        return {};
    }
    if (v == "press") {
        engine::GameObject* o = FindObject(a[0], error);
        if (!o) return error;
        for (const auto& comp : o->components())
            if (auto* p = engine::As<engine::Pressable>(comp.get())) {
                // The first pressable component settles the line; when it refuses, later ones on
                // the object are not tried.
                if (!p->Press()) return "expected " + a[0] + " to take a press, but it is not active or not interactable";
                return {};
            }
        return "expected something to press at " + a[0] + ", found an object without a control";
    }
    if (v == "date") {
        runtime_.clock().FixDate(*engine::ParseDate(a[0]), runtime_.time().realTime);
        return {};
    }
    if (v == "clock") {
        runtime_.clock().FixTime(static_cast<int>(n[0]), static_cast<int>(n[1]), runtime_.time().realTime);
        return {};
    }
    if (v == "set-pref" || v == "expect-pref") {
        const std::string& key = a[0];
        const std::string& type = a[1];
        const std::string& value = c.rest;
        auto& prefs = runtime_.prefs();
        if (type == "int") {
            // The parser held the number to this type's range, so the cast cannot overflow.
            const auto want = static_cast<int32_t>(n[0]);
            if (v == "set-pref") {
                prefs.SetInt(key, want);
                return {};
            }
            int32_t found = prefs.GetInt(key);
            if (found != want) return "expected pref " + key + " = " + value + ", found " + std::to_string(found);
            return {};
        }
        if (type == "float") {
            const auto f = static_cast<float>(n[0]);
            if (v == "set-pref") {
                prefs.SetFloat(key, f);
                return {};
            }
            float found = prefs.GetFloat(key);
            // The tolerance is absolute: 0.500005 passes for 0.5 and 0.50002 does not. The wanted
            // value was narrowed to float as well, so 0.1 compares like with like.
            if (std::fabs(found - f) > 1e-5f) return "expected pref " + key + " = " + value + ", found " + FloatText(found);
            return {};
        }
        // The type was checked with the line: a string.
        if (v == "set-pref") {
            prefs.SetString(key, value);
            return {};
        }
        std::string found = prefs.GetString(key);
        if (found != value) return "expected pref " + key + " = " + Quote(value) + ", found " + Quote(found);
        return {};
    }
    if (v == "expect-scene") {
        if (runtime_.activeSceneName() != a[0])
            return "expected scene '" + a[0] + "', found '" + runtime_.activeSceneName() + "'";
        return {};
    }
    if (v == "expect-active" || v == "print-active") {
        engine::GameObject* o = FindObject(a[0], error);
        if (!o) return error;
        bool active = o->IsActiveInTree();
        if (v == "print-active") {
            out_ << "active " << a[0] << " = " << (active ? "true" : "false") << "\n";
            return {};
        }
        bool want = a[1] == "true";
        if (active != want)
            return "expected " + a[0] + " to be " + (want ? "active" : "inactive") + ", found it " +
                   (active ? "active" : "inactive");
        return {};
    }
    if (v == "expect-text" || v == "print-text") {
        engine::GameObject* o = FindObject(a[0], error);
        if (!o) return error;
        bool hasText = false;
        std::string text = TextOf(*o, hasText);
        if (!hasText) return "expected a text at " + a[0] + ", found an object that shows none";
        if (v == "print-text") {
            out_ << "text " << a[0] << " = " << Quote(text) << "\n";
            return {};
        }
        if (text != c.rest) return "expected text " + Quote(c.rest) + " at " + a[0] + ", found " + Quote(text);
        return {};
    }
    if (v == "expect-log") {
        // Searches from the fixed mark, so a scene change or a print-log in between does not hide
        // earlier lines.
        if (!runtime_.log().Contains(c.rest, logStart_))
            return "expected a log line " + Quote(c.rest) + " since the script started, found none";
        return {};
    }
    if (v == "expect-no-log") {
        if (runtime_.log().Contains(c.rest, noLogFrom_.line)) {
            // An empty text means that a scene change set the mark last; the name is read at this
            // point because it was not yet known when the mark moved.
            const std::string since = !noLogFrom_.since.empty()
                                          ? noLogFrom_.since
                                          : "since scene '" + runtime_.activeSceneName() + "' loaded";
            return "expected no log line " + Quote(c.rest) + " " + since + ", found one";
        }
        return {};
    }
    if (v == "print-position" || v == "expect-position") {
        engine::GameObject* o = FindObject(a[0], error);
        if (!o) return error;
        const engine::Vec3 at = o->transform().position();
        if (v == "print-position") {
            out_ << "position " << a[0] << " = " << engine::ToString(at) << "\n";
            return {};
        }
        const engine::Vec3 want{static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2])};
        const float off = (at - want).Length();
        // Written as a negated "at most" so that a position that is not a number fails; a plain
        // "greater than" would be false for it and let the line pass.
        if (!(off <= static_cast<float>(n[3])))
            return "expected " + a[0] + " at " + engine::ToString(want) + " within " + a[4] + ", found " +
                   engine::ToString(at) + ", " + FloatText(off) + " away";
        return {};
    }
    if (v == "expect-count") {
        engine::GameObject* o = FindObject(a[0], error);
        if (!o) return error;
        int64_t active = 0;
        // Counts direct children, not deeper ones; each active child adds 1 through the conversion
        // from bool.
        for (const engine::Transform* child : o->transform().children()) active += child->gameObject().IsActiveInTree();
        if (active != static_cast<int64_t>(n[0]))
            return "expected " + a[1] + " active children under " + a[0] + ", found " + std::to_string(active);
        return {};
    }
    if (v == "print-pref") {
        out_ << "pref " << a[0] << " = ";
        // The type printed is that of the stored value, so this also shows a key that holds
        // another type than the script expects.
        const engine::Preferences::Value* value = runtime_.prefs().Lookup(a[0]);
        if (!value)
            out_ << "(absent)";
        else if (auto* i = std::get_if<int32_t>(value))
            out_ << "int " << *i;
        else if (auto* f = std::get_if<float>(value))
            out_ << "float " << FloatText(*f);
        else
            out_ << "string " << Quote(std::get<std::string>(*value));
        out_ << "\n";
        return {};
    }
    if (v == "print-log") {
        const auto& lines = runtime_.log().Lines();
        // Starts at the script's start each time, so a second print-log repeats the earlier lines.
        for (std::size_t i = logStart_; i < lines.size(); ++i) out_ << "log " << lines[i].text << "\n";
        // Moves just the mark of expect-no-log: the lines printed so far are accepted there, while
        // expect-log still finds them.
        noLogFrom_.line = lines.size();
        noLogFrom_.since = "since the last print-log";
        return {};
    }
    if (v == "quit") {
        // The application is told so that the host can stop its frames, and the flag ends Run
        // after this line.
        runtime_.application().Quit();
        quit_ = true;
        return {};
    }
    // look, gaze, screenshot, print-stats: the parser knows them; the layer that provides them registers a handler.
    return v + " is not available yet in this build";
}

}  // namespace app
