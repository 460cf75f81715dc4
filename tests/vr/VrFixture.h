// What the framework's tests share: a stand-in hub scene with the app-wide object, the
// framework's scenes, and reading the log in order.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AllMaster.h"
#include "engine/runtime/Runtime.h"
#include "vr/Scenes.h"

namespace vr_test {

// "Home" as far as the framework cares: the app-wide object, and the hub's first start.
inline void RegisterScenesOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    vr::RegisterVrScenes();
    engine::SceneRegistry::Add("Home", [](engine::Runtime& rt) { rt.CreateObject("AllMaster").Add<core::AllMaster>(); });
}

// Loads the hub (setting the run's first-start flag as the hub does) and picks the mode.
inline core::AllMaster& EnterHub(engine::Runtime& rt, int sdk) {
    RegisterScenesOnce();
    rt.LoadSceneNow("Home");
    *core::AllMaster::MasterLoaded = true;
    core::AllMaster& m = **core::AllMaster::master;
    m.SDK = sdk;
    return m;
}

// The lines in `want` appear in this order (others may come between) from line `from` on.
inline ::testing::AssertionResult LogInOrder(const engine::Log& log, const std::vector<std::string>& want,
                                             std::size_t from = 0) {
    std::size_t next = 0;
    const auto& lines = log.Lines();
    for (std::size_t i = from; i < lines.size() && next < want.size(); ++i)
        if (lines[i].text == want[next]) ++next;
    if (next == want.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing \"" << want[next] << "\" after the lines before it";
}

inline bool LogHas(const engine::Log& log, const std::string& text, std::size_t from = 0) {
    return log.Contains(text, from);
}

}  // namespace vr_test
