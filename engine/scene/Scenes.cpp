/*
 * Holds the scene builders in one name-sorted map that registration, lookup and listing share.
 */
#include "engine/scene/Scenes.h"

namespace engine {

std::map<std::string, SceneBuilder, std::less<>>& SceneRegistry::Map() {
    // Made on first call, so static initialisers elsewhere can register scenes.
    static std::map<std::string, SceneBuilder, std::less<>> map;
    return map;
}

void SceneRegistry::Add(std::string name, SceneBuilder builder) { Map()[std::move(name)] = std::move(builder); }

// Adding the same name again replaces the builder behind this pointer.
const SceneBuilder* SceneRegistry::Find(std::string_view name) {
    auto& m = Map();
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : Map()) names.push_back(name);
    return names;
}

}  // namespace engine
