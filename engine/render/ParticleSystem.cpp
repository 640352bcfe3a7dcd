/*
 * Steps particles on the CPU and turns them into quads facing the camera. Update passes the
 * frame's time to Simulate, which ages and moves the particles, drops the expired ones and then
 * asks Emit for new ones. CollectDrawCalls rebuilds mesh_ from what is left. The generator
 * advances only in Emit, by three values per particle, so the same calls with the same settings
 * give the same particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"

namespace engine {

ParticleSystem::ParticleSystem() : random_(0x5eed1234ULL) {
  auto m = std::make_shared<Material>(ShaderKind::Particle);
  m->blend = BlendMode::Additive;
  // Without depth writes, overlapping quads don't cut each other off.
  m->depthWrite = false;
  m->cullBackFaces = false;
  m->renderQueue = 3000;
  SetSharedMaterial(m);
}

// Copies settings only: the new system has no particles, isn't playing and starts from the same
// fixed seed. It emits over time only after Play, which Awake calls when playOnAwake is set.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Renderer(o),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startSizeVariation(o.startSizeVariation),
      startColor(o.startColor),
      endColor(o.endColor),
      gravityModifier(o.gravityModifier),
      maxParticles(o.maxParticles),
      playOnAwake(o.playOnAwake),
      loop(o.loop),
      emissionEnabled(o.emissionEnabled),
      rateOverTime(o.rateOverTime),
      shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius),
      random_(0x5eed1234ULL) {}

void ParticleSystem::Awake() {
  if (playOnAwake) {
    Play();
  }
}

void ParticleSystem::Play() {
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  // Drops the saved fraction of a particle, so a later Play starts counting from zero. Unless
  // cleared, live particles keep moving and fading, as Simulate steps them whether or not the
  // system plays.
  emitAccumulator_ = 0;
  if (clear) {
    particles_.clear();
  }
}

void ParticleSystem::Emit(int count) {
  if (!RenderDevice::Current()) {
    return;
  }
  const Vector3 origin = transform().position();
  const Quaternion rot = transform().rotation();
  const float half = glm::radians(std::clamp(shapeAngle, 0.0f, 180.0f));
  // The whole budget at once: one allocation in the system's life, not one per doubling.
  if (count > 0 && particles_.capacity() < static_cast<size_t>(std::max(maxParticles, 0))) {
    // A negative maxParticles counts as 0 in the test above, so this cast only sees positive
    // values and can't wrap to a huge size.
    particles_.reserve(static_cast<size_t>(maxParticles));
  }
  // Requests over the budget are lost, not owed: with 250 alive and a maximum of 256, Emit(10)
  // adds 6.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // Uniform direction inside the cone round +Y.
    float cosMax = std::cos(half);
    // Equal steps in height cover equal areas of a sphere, so z is drawn evenly rather than the
    // angle, which would crowd the axis. A half-angle of 25 degrees gives z from about 0.906 to 1;
    // 180 gives -1 to 1.
    float z = 1.0f - random_.Value() * (1.0f - cosMax);
    float phi = random_.Value() * 6.2831853f;
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    Vector3 dir = rot * Vector3(s * std::cos(phi), z, s * std::sin(phi));
    Particle p;
    p.position = origin + dir * shapeRadius;
    p.velocity = dir * startSpeed;
    // Size 0.3 with variation 0.5 ranges from 0.15 to 0.45.
    p.size = startSize * (1.0f + startSizeVariation * (random_.Value() * 2.0f - 1.0f));
    p.age = 0;
    // The floor keeps the age / lifetime division in CollectDrawCalls away from zero.
    p.lifetime = std::max(0.01f, startLifetime);
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) {
    return;
  }
  const Vector3 gravity(0, -9.81f * gravityModifier, 0);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before emission, which frees their places in the budget. New ones are
  // added after the move, so they are first drawn at their starting point.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (playing_ && emissionEnabled && rateOverTime > 0) {
    // Carries the fraction between steps. At rate 10 and dt 0.016 each step adds 0.16; the seventh
    // reaches 1.12, emits one and keeps 0.12.
    emitAccumulator_ += rateOverTime * dt;
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    Emit(n);
  }
}

void ParticleSystem::Update() {
  if (!RenderDevice::Current()) {
    // Nothing will draw them: the ones left from a device that went are dropped.
    particles_.clear();
    emitAccumulator_ = 0;
    return;
  }
  Simulate(Time::deltaTime());
}

void ParticleSystem::CollectDrawCalls(const Camera& camera, std::vector<DrawCall>& out) {
  if (particles_.empty() || materials_.empty()) {
    return;
  }
  // Clearing keeps the vectors' storage, so later frames reuse the room reserved below.
  mesh_.positions.clear();
  mesh_.normals.clear();
  mesh_.uvs.clear();
  mesh_.colors.clear();
  mesh_.indices.clear();
  // Room for the whole budget the first time it is drawn, as for the particles.
  const size_t quads = particles_.capacity();
  if (mesh_.positions.capacity() < 4 * quads) {
    mesh_.positions.reserve(4 * quads);
    mesh_.normals.reserve(4 * quads);
    mesh_.uvs.reserve(4 * quads);
    mesh_.colors.reserve(4 * quads);
    mesh_.indices.reserve(6 * quads);
  }
  // The quads face this camera only, so they have to be rebuilt for each camera.
  const Vector3 right = camera.right(), up = camera.up();
  const Vector3 n = -camera.forward();
  for (const Particle& p : particles_) {
    // Stays below 1, because Simulate has removed particles that reached their lifetime.
    float t = p.age / p.lifetime;
    Color c = glm::mix(startColor, endColor, t);
    float h = p.size * 0.5f;
    uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    const Vector3 corners[4] = {p.position - right * h - up * h, p.position - right * h + up * h,
                                p.position + right * h + up * h, p.position + right * h - up * h};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
      mesh_.positions.push_back(corners[k]);
      mesh_.normals.push_back(n);
      mesh_.uvs.push_back(uvs[k]);
      mesh_.colors.push_back(c);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh_.MarkChanged();
  for (const auto& m : materials_) {
    if (m) {
      // Particle positions are already in world space, hence the identity matrix. The call refers
      // to mesh_ and the material without owning them, so both must outlive the list. Each
      // non-null material draws the whole set again.
      out.push_back({&mesh_, m.get(), Matrix4(1.0f)});
    }
  }
}

}  // namespace engine
