#pragma once
// A particle emitter on a scene object: coin glints, pickup bursts, speed lines, sparks. Emits over time
// and in bursts from a shape, with start values that are constant or random between two, gravity,
// colour and size over each particle's life, in the object's space or the world's. Particles live in a
// pool made when the system is set up (`maxParticles`), so playing allocates nothing. The
// ParticleSystemManager steps it once per frame on game time (or real time with `unscaledTime`).
// The renderer reads Particles() and WorldPosition().

#include "platform/engine/Behaviour.h"
#include "platform/engine/Random.h"
#include "platform/particles/ParticleTypes.h"

#include <span>
#include <vector>

namespace platform::particles {

class ParticleSystem : public engine::Behaviour<ParticleSystem> {
 public:
  static constexpr const char* kClassName = "ParticleSystem";
  static void Register(engine::ClassBuilder<ParticleSystem>& b);

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);  // settings only: the copy has no particles

  void Play();                        // starts a cycle (after the start delay); nothing if already playing
  void Stop();                        // stops emitting; living particles play out
  void StopAndClear();                // stops emitting and removes every particle
  void Clear();                       // removes every particle
  void Emit(int count);               // emits at once, playing or not
  bool IsPlaying() const { return playing; }
  bool IsEmitting() const { return emitting; }
  bool IsAlive() const { return playing || !particles.empty(); }  // playing or particles left
  float Time() const { return static_cast<float>(cycleTime); }  // seconds into the current cycle

  size_t ParticleCount() const { return particles.size(); }
  std::span<const Particle> Particles() const { return particles; }
  engine::Vector3 WorldPosition(const Particle& particle) const;

  // Called by the ParticleSystemManager once per frame with this system's frame time.
  void Simulate(float seconds);

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  float duration = 5;                       // seconds of one cycle
  bool looping = true;                      // cycles again at the end; otherwise emission ends
  bool playOnAwake = true;                  // plays when enabled
  float startDelay = 0;                     // seconds before emission starts after Play
  ParticleRange startLifetime{5, 5};        // seconds
  ParticleRange startSpeed{5, 5};           // units per second along the shape's direction
  ParticleRange startSize{1, 1};
  ParticleRange startRotation{0, 0};        // degrees
  ParticleRange angularVelocity{0, 0};      // degrees per second
  ColorRange startColor;                    // white by default
  float gravityModifier = 0;                // times 9.81 downwards in the world
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;                  // the pool's size; emission waits while it is full
  float rateOverTime = 10;                  // particles per second while emitting
  std::vector<ParticleBurst> bursts;        // emitted at their time in each cycle
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1;                    // sphere and cone
  engine::Vector3 shapeBoxSize = engine::Vector3::One();    // box
  float shapeAngle = 25;                    // cone: degrees from its axis (+z) at the rim
  bool colorOverLifetime = false;           // the colour moves from colorStart to colorEnd over each life
  engine::Color colorStart = engine::Color::White();        // multiplies the start colour at birth
  engine::Color colorEnd = engine::Color::White();          // and at death
  bool sizeOverLifetime = false;            // the size moves from sizeStart to sizeEnd times the start size
  float sizeStart = 1;
  float sizeEnd = 1;
  bool unscaledTime = false;                // steps on real time (interface effects during a pause)
  int randomSeed = 0;                       // 0: a seed of its own from the object's id

 private:
  void Reserve();
  void EmitOne();
  void EmitDuring(double from, double to);   // emission over [from, to) of the cycle
  void Spawn(int count);
  engine::Vector3 Gravity() const;

  std::vector<Particle> particles;           // living particles; capacity is the pool
  std::vector<int> burstsFired;              // per burst: repeats fired in this cycle
  engine::Random random;                             // the system's own sequence: effects never shift the game's
  bool seeded = false;                       // the generator has been seeded (with `seededWith`)
  int seededWith = 0;
  bool playing = false;                      // Play was called and the system has not ended or stopped
  bool emitting = false;                     // emission runs (after the start delay, until the cycle ends)
  float delayLeft = 0;                       // seconds of start delay still to wait
  double cycleTime = 0;                      // seconds into the cycle (double: counts over a cycle come out exact)
  double rateCarry = 0;                      // fraction of a particle owed by the rate
};

}  // namespace platform::particles
