#pragma once
// Simple particles: bursts (Emit) and a steady rate while emission is on, with a
// start size, speed, lifetime, colour and gravity; drawn as camera-facing soft
// quads. Steps on scaled game time. Sizes and directions come from the system's
// own seeded generator, so frames are repeatable. Particles are only seen: without a
// render device (a headless run) none are made or moved, and nothing else changes.
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Renderer {
 public:
  ParticleSystem();
  ParticleSystem(const ParticleSystem& o);

  // Main settings.
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.3f;
  float startSizeVariation = 0.0f;  // +- fraction of startSize
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravityModifier = 0.0f;
  int maxParticles = 256;
  bool playOnAwake = true;
  bool loop = true;
  // Emission.
  bool emissionEnabled = true;
  float rateOverTime = 10.0f;
  // Shape: directions in a cone round local +Y of this half-angle (degrees; 180 = sphere).
  float shapeAngle = 25.0f;
  float shapeRadius = 0.0f;

  void Play();
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Adds up to `count` particles now; none without a render device.
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  void CollectDrawCalls(const Camera& camera, std::vector<DrawCall>& out) override;

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size;
    float age;
    float lifetime;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  std::vector<Particle> particles_;
  Pcg32 random_;
  Mesh mesh_;
  float emitAccumulator_ = 0;
  bool playing_ = false;
};

}  // namespace engine
