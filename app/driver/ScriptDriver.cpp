#include "app/driver/ScriptDriver.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "app/driver/Numbers.h"
#include "engine/object/Interact.h"
#include "engine/runtime/Runtime.h"

namespace app {

namespace {

std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

std::string FloatText(float f) {
    std::ostringstream o;
    o << f;
    return o.str();
}

std::string TextOf(const engine::GameObject& o, bool& found) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<const engine::ShowsText*>(c.get())) {
            found = true;
            return t->shownText();
        }
    found = false;
    return {};
}

}  // namespace

ScriptDriver::ScriptDriver(engine::Runtime& runtime, FrameHost& host, std::ostream& out)
    : runtime_(runtime), host_(host), out_(out) {}

bool ScriptDriver::Run(const std::vector<ScriptCommand>& commands) {
    logStart_ = runtime_.log().Lines().size();
    for (const ScriptCommand& c : commands) {
        std::string error = Execute(c);
        if (!error.empty()) {
            failure_ = "line " + std::to_string(c.line) + ": " + error;
            return false;
        }
        if (quit_) break;
    }
    return true;
}

std::string ScriptDriver::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        if (!host_.RunFrame(dt)) {
            quit_ = true;
            break;
        }
    return {};
}

engine::GameObject* ScriptDriver::FindObject(const std::string& path, std::string& error) const {
    engine::GameObject* o = runtime_.Find(path);
    if (!o) error = "expected an object at " + path + ", found none in scene '" + runtime_.activeSceneName() + "'";
    return o;
}

std::string ScriptDriver::Execute(const ScriptCommand& c) {
    const auto& a = c.args;
    const std::string& v = c.verb;
    std::string error;

    if (auto h = handlers_.find(v); h != handlers_.end()) return h->second(c);

    if (v == "scene") {
        if (!engine::SceneRegistry::Has(a[0])) return "expected a scene named '" + a[0] + "', found none";
        // The load lands at the end of one frame; the next frame is the scene's first.
        runtime_.LoadScene(a[0]);
        return Frames(2, frameTime_);
    }
    if (v == "frames") {
        int n = 0;
        float dt = frameTime_;
        if (!ParseNumber(a[0], n) || n < 0) return "frames expects a whole number of frames, found '" + a[0] + "'";
        if (a.size() > 1 && (!ParseNumber(a[1], dt) || dt < 0.0f))
            return "frames expects a frame time in seconds, found '" + a[1] + "'";
        return Frames(n, dt);
    }
    if (v == "seconds") {
        float s = 0.0f;
        if (!ParseNumber(a[0], s) || s < 0.0f) return "seconds expects a number of seconds, found '" + a[0] + "'";
        int n = static_cast<int>(std::ceil(s / frameTime_ - 1e-4f));
        return Frames(n, frameTime_);
    }
    if (v == "key") {
        if (a[0] != "down" && a[0] != "up") return "key expects down or up, found '" + a[0] + "'";
        std::optional<engine::Key> k = a[1] == "back" ? engine::Key::Escape : engine::KeyFromName(a[1]);
        if (!k) return "key expects a key name such as escape, space, a or left, found '" + a[1] + "'";
        runtime_.input().SetKey(*k, a[0] == "down");
        return {};
    }
    if (v == "tilt") {
        float x = 0.0f;
        if (!ParseNumber(a[0], x)) return "tilt expects a number, found '" + a[0] + "'";
        engine::Vec3 acc = runtime_.input().acceleration();
        runtime_.input().SetAcceleration({x, acc.y, acc.z});
        return {};
    }
    if (v == "attitude") {
        float q[4];
        for (int i = 0; i < 4; ++i)
            if (!ParseNumber(a[static_cast<std::size_t>(i)], q[i]))
                return "attitude expects four numbers x y z w, found '" + a[static_cast<std::size_t>(i)] + "'";
        runtime_.input().SetAttitude(engine::Normalize(engine::Quat{q[0], q[1], q[2], q[3]}));
        return {};
    }
    if (v == "touch") {
        float x = 0.0f, y = 0.0f;
        if (!ParseNumber(a[0], x) || !ParseNumber(a[1], y)) return "touch expects two numbers x y";
        runtime_.input().SetFingerDown({x, y});
        runtime_.input().SetPointer({x, y});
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
            if (auto* p = dynamic_cast<engine::Pressable*>(comp.get())) {
                if (!p->Press()) return "expected " + a[0] + " to take a press, but it is not active or not interactable";
                return {};
            }
        return "expected something to press at " + a[0] + ", found an object without a control";
    }
    if (v == "date") {
        std::optional<engine::Date> d = engine::ParseDate(a[0]);
        if (!d) return "date expects YYYY-MM-DD, found '" + a[0] + "'";
        runtime_.clock().FixDate(*d, runtime_.time().realTime);
        return {};
    }
    if (v == "clock") {
        int hh = -1, mm = -1;
        std::size_t colon = a[0].find(':');
        if (colon == std::string::npos || !ParseNumber(a[0].substr(0, colon), hh) ||
            !ParseNumber(a[0].substr(colon + 1), mm) || hh < 0 || hh > 23 || mm < 0 || mm > 59)
            return "clock expects HH:MM, found '" + a[0] + "'";
        runtime_.clock().FixTime(hh, mm, runtime_.time().realTime);
        return {};
    }
    if (v == "set-pref" || v == "expect-pref") {
        const std::string& key = a[0];
        const std::string& type = a[1];
        const std::string& value = c.rest;
        auto& prefs = runtime_.prefs();
        if (type == "int") {
            int32_t n = 0;
            if (!ParseNumber(value, n)) return v + " expects a whole number, found '" + value + "'";
            if (v == "set-pref") {
                prefs.SetInt(key, n);
                return {};
            }
            int32_t found = prefs.GetInt(key);
            if (found != n) return "expected pref " + key + " = " + value + ", found " + std::to_string(found);
            return {};
        }
        if (type == "float") {
            float f = 0.0f;
            if (!ParseNumber(value, f)) return v + " expects a number, found '" + value + "'";
            if (v == "set-pref") {
                prefs.SetFloat(key, f);
                return {};
            }
            float found = prefs.GetFloat(key);
            if (std::fabs(found - f) > 1e-5f) return "expected pref " + key + " = " + value + ", found " + FloatText(found);
            return {};
        }
        if (type == "string") {
            if (v == "set-pref") {
                prefs.SetString(key, value);
                return {};
            }
            std::string found = prefs.GetString(key);
            if (found != value) return "expected pref " + key + " = " + Quote(value) + ", found " + Quote(found);
            return {};
        }
        return v + " expects the type int, float or string, found '" + type + "'";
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
        if (a[1] != "true" && a[1] != "false") return "expect-active expects true or false, found '" + a[1] + "'";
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
        if (!runtime_.log().Contains(c.rest, logStart_))
            return "expected a log line " + Quote(c.rest) + " since the script started, found none";
        return {};
    }
    if (v == "print-pref") {
        out_ << "pref " << a[0] << " = ";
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
        for (std::size_t i = logStart_; i < lines.size(); ++i) out_ << "log " << lines[i].text << "\n";
        return {};
    }
    if (v == "quit") {
        runtime_.application().Quit();
        quit_ = true;
        return {};
    }
    // look, gaze, screenshot, print-stats: the parser knows them; the layer that provides them registers a handler.
    return v + " is not available yet in this build";
}

}  // namespace app
