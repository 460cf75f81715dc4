#pragma once
// How a surface looks: a colour, an optional glow, and whether light affects it. Objects that
// share one material (and one mesh) are drawn in a single call, so share them where you can.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/Color.h"

namespace engine {

class Material {
public:
    explicit Material(Color color = Color::White(), std::string name = {})
        : color(color), name(std::move(name)), id_(NextId()) {}

    static std::shared_ptr<Material> Make(Color color, std::string name = {}) {
        return std::make_shared<Material>(color, std::move(name));
    }
    static std::shared_ptr<Material> Unlit(Color color, std::string name = {}) {
        auto m = Make(color, std::move(name));
        m->unlit = true;
        return m;
    }

    Color color;
    Color emission = Color::Black();  // added after lighting
    bool unlit = false;               // colour as is, no light or shade
    bool transparent = false;         // blended by alpha, drawn after the solid objects
    std::string name;

    uint64_t id() const { return id_; }

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    uint64_t id_;
};

}  // namespace engine
