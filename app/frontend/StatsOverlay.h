#pragma once
// The frame-budget panel F2 shows: the last frame's time, simulation time, draw calls per eye
// and allocations, the worst of each since the scene loaded, and a graph of the last seconds.
// The script's print-stats prints the same lines.
#include <string>
#include <vector>

#include "engine/runtime/FrameStats.h"
#include "engine/ui/UiDraw.h"

namespace frontend {

// "last: frame 0.41 ms, simulation 0.30 ms, draw calls per eye 12, allocations 0", then the
// worst since the scene loaded.
std::vector<std::string> StatsLines(const engine::FrameStats& stats, const std::string& scene);

class StatsOverlay {
public:
    bool visible() const { return visible_; }
    void Toggle() { visible_ = !visible_; }
    // Rebuilds the panel for this frame (empty while hidden).
    void Layout(int width, int height, const engine::FrameStats& stats, const std::string& scene);
    const engine::UiDrawList& drawList() const { return list_; }

private:
    bool visible_ = false;
    engine::UiDrawList list_;
};

}  // namespace frontend
