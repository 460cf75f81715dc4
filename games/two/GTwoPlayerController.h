#pragma once
// The runner's rig: a body that glides where the player looks, faster the longer it runs, is
// thrown over gaps by jump pads, stopped by obstacles (unless their weak point is touched first),
// picks up gems, stops on the end point and ends the run when it falls below the path. Each
// tile it leaves behind moves the path on by one.
#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "vr/PLC.h"

namespace engine {
class AnimationController;
class AudioSource;
struct AudioClip;
class Body;
class Transform;
}  // namespace engine

namespace games::two {

class GTwoGameController;

class GTwoPlayerController : public vr::PLC {
public:
    static constexpr float kMaxSpeed = 6.0f;
    static constexpr float kSpeedGain = 0.025f;  // per second of running
    static constexpr float kFallLine = -10.0f;
    static constexpr float kQuietLine = 2.0f;
    static constexpr float kGlideSpeed = 12.0f;

    GTwoGameController* GC = nullptr;
    engine::AnimationController* HandAnimator = nullptr;
    engine::Transform* Cam = nullptr;
    engine::AudioSource* RunSound = nullptr;
    float Force = 0.0f;
    float Speed = 4.0f;
    engine::Body* SelfBody = nullptr;
    bool AllowMove = false;
    engine::AudioSource* SoundSource = nullptr;
    std::vector<std::shared_ptr<const engine::AudioClip>> Audios;  // gem, obstacle, end point, jump pad
    engine::Transform* UiPointer = nullptr;
    bool isJumping = false;
    engine::Vec3 StartPlayerPosition;
    float temp_speed = 0.0f;
    engine::Vec3 target;
    bool EndPoint = false;
    bool NewLevel = true;
    float StartSpeed = 0.0f;
    bool IsSound = true;

    void ResetPlayer();
    void StartPlayer();
    void StopPlayer();
    void ResumePlayer();
    void Fly();
    // Puts the rig somewhere at once (a new run, a resume), body and all.
    void PlaceAt(engine::Vec3 position);

    void OnWake() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnContact(const engine::Contact& contact) override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;

private:
    void PlayClip(std::size_t index);
};

// Plays a step sound when the scene asks (the hands' swing).
class GTwoStepSound : public engine::Behaviour {
public:
    engine::AudioSource* StepSound = nullptr;
    void PlaySound();
};

}  // namespace games::two
