// A viewer profile file as a person could write it: loaded or skipped with a reason, and a loaded
// one turned into the lens grids the stereo view draws.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/ViewerProfile.h"
#include "fuzz/FuzzFolder.h"
#include "services/viewer/ViewerRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::create_directories(fuzz::Folder() / "viewers");
    fuzz::WriteFile("viewers/viewer.json", fuzz::Bytes(data, size));
    std::vector<std::string> errors;
    const auto profiles = services::LoadViewerProfiles((fuzz::Folder() / "viewers").string(), errors);
    if (profiles.size() + errors.size() != 1) std::abort();

    constexpr int kCells = 8;
    for (const services::NamedViewerProfile& p : profiles) {
        const engine::ViewerProfile& v = p.profile;
        for (const float aspect : {1.0f, v.screenWidth * 0.5f / v.screenHeight})
            for (const engine::Eye eye : {engine::Eye::Left, engine::Eye::Right})
            {
                const auto grid = engine::BuildDistortionGrid(v, eye, aspect, kCells);
                if (grid.size() != (kCells + 1) * (kCells + 1)) std::abort();
                // A profile that loads draws: every lens point is a number.
                for (const engine::DistortionVertex& g : grid)
                    if (!std::isfinite(g.position.x) || !std::isfinite(g.position.y) || !std::isfinite(g.uv.x) ||
                        !std::isfinite(g.uv.y))
                        std::abort();
            }
        for (const float seen : {0.0f, 0.5f, 1.0f, 4.0f})
            if (!std::isfinite(engine::UndistortRadius(v, seen))) std::abort();
    }
    return 0;
}
