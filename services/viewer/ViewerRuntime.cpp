/*
 * Turns a folder of JSON files into viewer profiles and forwards the direct loader's start to the
 * runtime. The files are gathered, sorted by path and then read one at a time. A file gives either
 * one whole profile or one line in the error list, so a bad file does not stop the ones after it.
 */
#include "services/viewer/ViewerRuntime.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace services {

bool ViewerRuntimeLoader::Initialize() { return runtime_.InitializeLoaderAtOnce(); }

std::vector<NamedViewerProfile> LoadViewerProfiles(const std::string& folder, std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code overloads report a missing or unreadable folder through ec instead of
    // throwing. A failure midway ends the walk but keeps the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) errors.push_back("Viewer profiles: cannot read the folder " + folder);
    // Directory order is unspecified; sorting gives the same profile order on each run.
    std::sort(files.begin(), files.end());

    std::vector<NamedViewerProfile> out;
    for (const fs::path& f : files) {
        std::ifstream in(f);
        // With exceptions off, a syntax error gives a discarded value, and so does a file that
        // could not be opened.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("name") || !j["name"].is_string()) {
            errors.push_back("Viewer profiles: " + f.filename().string() + " is not a profile and is skipped");
            continue;
        }
        NamedViewerProfile p;
        p.name = j["name"].get<std::string>();
        // A value is checked as the file's number (a double) before it becomes a float.
        std::string broken;
        for (const engine::ViewerProfileField& field : engine::ViewerProfileFields()) {
            auto found = j.find(field.name);
            // A missing field is no error: the profile keeps the value it was created with.
            if (found == j.end()) continue;
            if (!found->is_number()) {
                broken = std::string(field.name) + " is not a number";
                break;
            }
            const double value = found->get<double>();
            if (!(value >= field.min && value <= field.max)) {
                std::ostringstream why;
                why << field.name << " is " << value << ", outside " << field.min << " to " << field.max;
                broken = why.str();
                break;
            }
            p.profile.*field.value = static_cast<float>(value);
        }
        if (!broken.empty()) {
            errors.push_back("Viewer profiles: " + f.filename().string() + ": " + broken + "; the file is skipped");
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace services
