#include "services/viewer/ViewerRuntime.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace services {

bool ViewerRuntimeLoader::Initialize() { return runtime_.InitializeLoaderAtOnce(); }

std::vector<NamedViewerProfile> LoadViewerProfiles(const std::string& folder, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) errors.push_back("Viewer profiles: cannot read the folder " + folder);
    std::sort(files.begin(), files.end());

    std::vector<NamedViewerProfile> out;
    for (const fs::path& f : files) {
        std::ifstream in(f);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            errors.push_back("Viewer profiles: " + f.filename().string() + " is not a profile and is skipped");
            continue;
        }
        NamedViewerProfile p;
        p.name = j["name"].get<std::string>();
        auto number = [&](const char* key, float& field) {
            if (j.contains(key) && j[key].is_number()) field = j[key].get<float>();
        };
        number("eyeSeparation", p.profile.eyeSeparation);
        number("lensSeparation", p.profile.lensSeparation);
        number("fieldOfView", p.profile.fieldOfView);
        number("k1", p.profile.k1);
        number("k2", p.profile.k2);
        number("screenToLens", p.profile.screenToLens);
        number("screenWidth", p.profile.screenWidth);
        number("screenHeight", p.profile.screenHeight);
        if (!(p.profile.fieldOfView > 10.0f && p.profile.fieldOfView < 170.0f) || !(p.profile.screenWidth > 0.0f) ||
            !(p.profile.screenHeight > 0.0f)) {
            errors.push_back("Viewer profiles: " + f.filename().string() + " has impossible lens values and is skipped");
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace services
