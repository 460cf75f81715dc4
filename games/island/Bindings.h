#pragma once
// A list of actions the scene binds to an island piece (a switch pressed, a zone entered).
#include <functional>
#include <vector>

namespace games::island {

using Bindings = std::vector<std::function<void()>>;

inline void Invoke(const Bindings& list) {
    for (const auto& action : list) action();
}

}  // namespace games::island
