/*
 * Answers two questions from the page's script as JSON text: how one object stands, and how long
 * recent frames took. Both exported calls read the runtime handed to SetProbedRuntime and reply
 * with JSON null while there is none. Each reply goes through Answer into one shared string, so a
 * pointer from either call holds only until the next.
 */
#include "app/web/PageProbe.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Interact.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"

namespace {

engine::Runtime* probed = nullptr;
std::string answer;  // kept until the next call: the page copies it out at once

const char* Answer(const nlohmann::json& j) {
    answer = j.dump();
    return answer.c_str();
}

}  // namespace

namespace app {

void SetProbedRuntime(engine::Runtime* runtime) { probed = runtime; }

}  // namespace app

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* vrgames_object(const char* path) {
    engine::GameObject* o = probed ? probed->Find(path) : nullptr;
    if (!o) return Answer(nullptr);
    nlohmann::json j;
    j["active"] = o->IsActiveInTree();
    const engine::Vec3 at = o->transform().position();
    j["position"] = {at.x, at.y, at.z};
    const engine::Vec3 angles = o->transform().eulerAngles();
    j["angles"] = {angles.x, angles.y, angles.z};
    if (const auto* rect = o->Get<engine::UiRect>()) {
        // Screen pixels from the bottom left to the page's, from the top left.
        const double ratio = emscripten_get_device_pixel_ratio();
        const engine::Rect r = rect->rect();
        // A 200 by 100 element with its corner at (100, 200), on a screen 1600 high with ratio 2,
        // gives x = (100 + 100) / 2 = 100 and y = (1600 - 250) / 2 = 675.
        j["x"] = (r.x + r.width * 0.5f) / ratio;
        j["y"] = (static_cast<float>(probed->screen().height()) - (r.y + r.height * 0.5f)) / ratio;
    }
    for (const auto& c : o->components())
        if (const auto* t = dynamic_cast<const engine::ShowsText*>(c.get())) j["text"] = t->shownText();
    return Answer(j);
}

EMSCRIPTEN_KEEPALIVE const char* vrgames_frames() {
    if (!probed) return Answer(nullptr);
    const engine::FrameStats& s = probed->frameStats();
    std::vector<float> ms;
    const int frames = std::min(s.framesSinceLoad, engine::FrameStats::kHistory);
    // Walks back from the slot before next. Adding kHistory keeps the index from going negative:
    // with next at 0, i = 1 lands on the last slot.
    for (int i = 1; i <= frames; ++i)
        ms.push_back(s.history[(s.next - i + engine::FrameStats::kHistory) % engine::FrameStats::kHistory].frameMs);
    std::sort(ms.begin(), ms.end());
    nlohmann::json j;
    j["scene"] = probed->activeSceneName();
    j["frameCount"] = probed->time().frameCount;
    j["frames"] = ms.size();
    j["medianMs"] = ms.empty() ? 0.0f : ms[ms.size() / 2];
    j["worstMs"] = ms.empty() ? 0.0f : ms.back();
    return Answer(j);
}
}
