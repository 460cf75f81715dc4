#pragma once
// What the last frame cost and the worst since the active scene loaded, kept by the runtime so
// the frame-budget overlay and the script's print-stats read the same figures.
#include <array>
#include <cstdint>

namespace engine {

struct FrameCost {
    float frameMs = 0.0f;       // the whole frame: simulation, then drawing and sound (not the swap)
    float simulationMs = 0.0f;  // input to scene change, before drawing
    int64_t allocations = 0;    // heap allocations of the frame's thread while it ran (zero when not counted)
    int drawCallsPerEye = -1;   // -1: nothing was drawn
    bool builtScene = false;    // a scene was built in the frame, the next one in the background too
};

struct FrameStats {
    FrameCost last;
    // Each figure's worst over the active scene's frames after its start: the frame that built
    // the scene (when a frame did) and the first frame it ran are its start. A frame that builds
    // the next scene in the background is that scene's start, not a frame of the one on show.
    FrameCost worst;
    int framesSinceLoad = 0;  // -1 in the frame that built the scene, 0 in its first frame
    bool allocationsCounted = false;  // false in a build whose allocator is not counted

    // The last frames, oldest first from `next`: a few seconds at phone frame rates.
    static constexpr int kHistory = 240;
    std::array<FrameCost, kHistory> history{};
    int next = 0;
};

}  // namespace engine
