#pragma once
// Small camera-facing billboards that fly from the object with a speed, fall with gravity and
// fade over their lifetime. Emit(n) bursts; Play() emits `rate` per second until Stop(). Room for
// maxParticles is made with the system, so emitting never asks for memory (unless the limit is
// raised later).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    std::shared_ptr<Material> material;  // null: plain unlit white
    float lifetime = 1.0f;               // seconds
    float speed = 2.0f;                  // metres per second at birth
    float spread = 30.0f;                // degrees off the forward axis
    float size = 0.1f;                   // metres across
    float rate = 20.0f;                  // per second while playing
    Vec3 gravity{0.0f, -2.0f, 0.0f};
    Color color = Color::White();
    int maxParticles = 1000;

    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0.0f;
    };

    ParticleSystem() { particles_.reserve(static_cast<std::size_t>(maxParticles)); }

    void Emit(int count);
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Contiguous, in no particular order.
    const std::vector<Particle>& particles() const { return particles_; }
    void Clear() { particles_.clear(); }

    // Moves, ages and retires the particles, emitting while playing. The renderer calls it once a
    // frame with the scaled frame time.
    void Advance(float dt);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    float NextRandom();  // 0..1, the system's own stream so the game's random numbers stay put
    std::vector<Particle> particles_;
    bool playing_ = false;
    float owed_ = 0.0f;  // fractional particles carried to the next frame
    uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace engine
