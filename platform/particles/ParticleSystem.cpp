/*
 * Simulates one particle effect on the CPU: a pool of particles that age, move and fade, and an
 * emission clock that adds new ones. Simulate first advances the living particles, then hands
 * slices of the cycle to EmitDuring, which turns them into counts for Spawn, and EmitOne draws
 * each particle from the shape and start ranges. Reserve must run before anything spawns, because
 * it seeds the random numbers and sizes the pool that Spawn fills without growing. OnEnable and
 * OnDisable add the system to the ParticleSystemManager and take it out.
 */
#include "platform/particles/ParticleSystem.h"

#include "platform/engine/Engine.h"
#include "platform/particles/ParticleSystemManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::particles {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kShortestCycle = 0.05f;   // a cycle of 0 s would loop for ever within one frame
constexpr int kPoolLimit = 100000;        // a larger pool is a scene mistake, not an effect

// Equal slices of z cover equal areas of a sphere, so an even z and an even angle spread
// directions evenly, without crowding at the poles. The max keeps rounding from giving the root a
// negative value.
engine::Vector3 RandomDirection(engine::Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float phi = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
  const float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// A point in the unit disc on the xy plane, evenly spread.
engine::Vector3 RandomInDisc(engine::Random& random) {
  // Area grows with the square of the radius. A draw of 0.25 gives radius 0.5, the circle that
  // holds a quarter of the area; without the root, points would crowd the centre.
  const float r = std::sqrt(random.Value());
  const float phi = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
  return {r * std::cos(phi), r * std::sin(phi), 0};
}

engine::Color Multiply(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void ParticleSystem::Register(engine::ClassBuilder<ParticleSystem>& b) {
  b.Method("Play", &ParticleSystem::Play);
  b.Method("Stop", &ParticleSystem::Stop);
  b.Method("StopAndClear", &ParticleSystem::StopAndClear);
  b.Method("Clear", &ParticleSystem::Clear);
  b.Method("Emit", &ParticleSystem::Emit);
  b.Field("duration", &ParticleSystem::duration);
  b.Field("looping", &ParticleSystem::looping);
  b.Field("playOnAwake", &ParticleSystem::playOnAwake);
  b.Field("startDelay", &ParticleSystem::startDelay);
  b.Field("startLifetime", &ParticleSystem::startLifetime);
  b.Field("startSpeed", &ParticleSystem::startSpeed);
  b.Field("startSize", &ParticleSystem::startSize);
  b.Field("startRotation", &ParticleSystem::startRotation);
  b.Field("angularVelocity", &ParticleSystem::angularVelocity);
  b.Field("startColor", &ParticleSystem::startColor);
  b.Field("gravityModifier", &ParticleSystem::gravityModifier);
  b.Field("simulationSpace", &ParticleSystem::simulationSpace);
  b.Field("maxParticles", &ParticleSystem::maxParticles);
  b.Field("rateOverTime", &ParticleSystem::rateOverTime);
  b.Field("bursts", &ParticleSystem::bursts);
  b.Field("shape", &ParticleSystem::shape);
  b.Field("shapeRadius", &ParticleSystem::shapeRadius);
  b.Field("shapeBoxSize", &ParticleSystem::shapeBoxSize);
  b.Field("shapeAngle", &ParticleSystem::shapeAngle);
  b.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
  b.Field("colorStart", &ParticleSystem::colorStart);
  b.Field("colorEnd", &ParticleSystem::colorEnd);
  b.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
  b.Field("sizeStart", &ParticleSystem::sizeStart);
  b.Field("sizeEnd", &ParticleSystem::sizeEnd);
  b.Field("unscaledTime", &ParticleSystem::unscaledTime);
  b.Field("randomSeed", &ParticleSystem::randomSeed);
}

// Copies the settings only. Living particles, the clock, the burst counters and the random state
// start fresh, so a copy is seeded from its own id in Reserve. A new setting must be added to this
// list, or copies get its default.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : engine::Behaviour<ParticleSystem>(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startDelay(other.startDelay),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startRotation(other.startRotation),
      angularVelocity(other.angularVelocity),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      simulationSpace(other.simulationSpace),
      maxParticles(other.maxParticles),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shape(other.shape),
      shapeRadius(other.shapeRadius),
      shapeBoxSize(other.shapeBoxSize),
      shapeAngle(other.shapeAngle),
      colorOverLifetime(other.colorOverLifetime),
      colorStart(other.colorStart),
      colorEnd(other.colorEnd),
      sizeOverLifetime(other.sizeOverLifetime),
      sizeStart(other.sizeStart),
      sizeEnd(other.sizeEnd),
      unscaledTime(other.unscaledTime),
      randomSeed(other.randomSeed) {}

void ParticleSystem::Reserve() {
  // Seeds once per value of randomSeed, so a second Play goes on with the random sequence instead
  // of repeating the first.
  if (!seeded || seededWith != randomSeed) {
    // Copies of one template get different seeds from their ids, and the same ones on every replay.
    random.Seed(randomSeed != 0 ? static_cast<std::uint64_t>(randomSeed)
                                : 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(GetObject().InstanceId()));
    seeded = true;
    seededWith = randomSeed;
  }
  const auto pool = static_cast<size_t>(std::clamp(maxParticles, 0, kPoolLimit));
  // The pool only grows here. After maxParticles is lowered the memory stays, and the clamp in
  // Spawn applies the new limit.
  if (particles.capacity() < pool) particles.reserve(pool);
  if (burstsFired.capacity() < bursts.size()) burstsFired.reserve(bursts.size());
  // Keeps the counts of bursts that already fired, so an Emit in the middle of a cycle does not
  // fire them again.
  burstsFired.resize(bursts.size(), 0);
}

void ParticleSystem::Play() {
  // Ignored while emitting or waiting for the delay. A system whose cycle has ended but whose last
  // particles still live does start again, and keeps them.
  if (playing && (emitting || delayLeft > 0)) return;
  Reserve();
  playing = true;
  emitting = startDelay <= 0;
  delayLeft = std::max(0.0f, startDelay);
  cycleTime = 0;
  rateCarry = 0;
  std::fill(burstsFired.begin(), burstsFired.end(), 0);
}

// Living particles stay: Simulate moves and ages them before it looks at playing, so they fade out
// in their own time.
void ParticleSystem::Stop() {
  playing = false;
  emitting = false;
  delayLeft = 0;
}

void ParticleSystem::StopAndClear() {
  Stop();
  Clear();
}

void ParticleSystem::Clear() { particles.clear(); }

// Works whether or not the system plays. Reserve comes first because Spawn adds nothing to a pool
// without capacity.
void ParticleSystem::Emit(int count) {
  Reserve();
  Spawn(count);
}

engine::Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
  return simulationSpace == SimulationSpace::World ? particle.position : GetObject().TransformPoint(particle.position);
}

engine::Vector3 ParticleSystem::Gravity() const {
  const engine::Vector3 world{0, -kGravity * gravityModifier, 0};
  // Locally simulated particles turn with the object, so world gravity is brought into its space;
  // otherwise a tilted object would make them fall sideways.
  return simulationSpace == SimulationSpace::World ? world : GetObject().InverseTransformDirection(world);
}

void ParticleSystem::Spawn(int count) {
  // Staying within the reserved capacity means push_back does not reallocate in the middle of a
  // frame. A raised maxParticles may thus take effect only after the next Reserve, through Play or
  // Emit.
  const auto pool = std::min(particles.capacity(), static_cast<size_t>(std::clamp(maxParticles, 0, kPoolLimit)));
  for (int i = 0; i < count && particles.size() < pool; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  engine::Vector3 position, direction{0, 0, 1};
  switch (shape) {
    case ParticleShape::Point:
      direction = RandomDirection(random);
      break;
    case ParticleShape::Sphere:
      direction = RandomDirection(random);
      // Volume grows with the cube of the radius, so the cube root spreads points evenly: a draw
      // of 0.125 lands at half the radius, which encloses an eighth of the volume.
      position = direction * (shapeRadius * std::cbrt(random.Value()));
      break;
    case ParticleShape::Box:
      position = {random.Range(-0.5f, 0.5f) * shapeBoxSize.x, random.Range(-0.5f, 0.5f) * shapeBoxSize.y,
                  random.Range(-0.5f, 0.5f) * shapeBoxSize.z};
      break;
    case ParticleShape::Cone: {
      const engine::Vector3 disc = RandomInDisc(random);
      // The tangent grows without bound toward 90 degrees, hence the clamp at 89. At 45 degrees
      // spread is 1: a particle on the rim leaves along (1, 0, 1) normalised, one in the centre
      // straight along z.
      const float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * std::numbers::pi_v<float> / 180.0f);
      position = disc * shapeRadius;
      direction = engine::Vector3{disc.x * spread, disc.y * spread, 1}.Normalized();
      break;
    }
  }
  Particle p;
  const float speed = startSpeed.Sample(random);
  // World particles take the object's transform once, at birth, so they stay behind when it moves;
  // local ones follow it.
  if (simulationSpace == SimulationSpace::World) {
    p.position = GetObject().TransformPoint(position);
    p.velocity = GetObject().TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  // Keeps the division of age by lifetime in Simulate away from zero.
  p.lifetime = std::max(1e-3f, startLifetime.Sample(random));
  p.startSize = p.size = startSize.Sample(random);
  p.rotation = startRotation.Sample(random);
  p.angularVelocity = angularVelocity.Sample(random);
  p.startColor = p.color = startColor.Sample(random);
  // Sets the look at age 0, since a new particle may be drawn before its first Simulate step.
  if (colorOverLifetime) p.color = Multiply(p.startColor, colorStart);
  if (sizeOverLifetime) p.size = p.startSize * sizeStart;
  particles.push_back(p);
}

void ParticleSystem::EmitDuring(double from, double to) {
  if (rateOverTime > 0) {
    // The fraction is carried over, so low rates work at high frame rates. At rate 10 and 60
    // frames a second each frame adds about 0.167, and the sixth gives one particle. The 1e-9
    // catches sums that rounding leaves just under a whole number. Particles refused by a full
    // pool are not made up later.
    rateCarry += rateOverTime * (to - from);
    const double whole = std::floor(rateCarry + 1e-9);
    rateCarry -= whole;
    Spawn(static_cast<int>(whole));
  }
  for (size_t i = 0; i < bursts.size() && i < burstsFired.size(); ++i) {
    const ParticleBurst& b = bursts[i];
    int& fired = burstsFired[i];
    // Shots fall at time + fired * interval: with time 0, interval 0.5 and 3 cycles, at 0, 0.5 and
    // 1. The counter, not the start of the slice, prevents repeats. The end is exclusive, so a
    // shot set exactly at the end of the cycle does not fire.
    while (fired < b.cycles && b.time + static_cast<double>(fired) * b.interval < to) {
      ++fired;
      Spawn(b.countMin == b.countMax ? b.countMin : random.Range(b.countMin, b.countMax + 1));
    }
  }
}

void ParticleSystem::Simulate(float seconds) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0)) return;
  // Age and move the living particles; the dead leave by swapping with the last.
  const engine::Vector3 gravity = Gravity();
  for (size_t i = 0; i < particles.size();) {
    Particle& p = particles[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      // The index stays where it is, because the particle moved in from the end still needs its
      // own step. Order in the pool is not kept.
      p = particles.back();
      particles.pop_back();
      continue;
    }
    // The mean of the velocities before and after: exact under constant gravity at any frame rate.
    p.position += (p.velocity + gravity * (0.5f * seconds)) * seconds;
    // Has to follow the position step, which expects the old velocity. From rest over one second
    // that step gives half of gravity; with the velocity raised first it would give one and a
    // half.
    p.velocity += gravity * seconds;
    p.rotation += p.angularVelocity * seconds;
    const float life = p.age / p.lifetime;
    if (colorOverLifetime) p.color = Multiply(p.startColor, engine::Color::Lerp(colorStart, colorEnd, life));
    if (sizeOverLifetime) p.size = p.startSize * (sizeStart + (sizeEnd - sizeStart) * life);
    ++i;
  }

  if (!playing) return;
  double left = seconds;
  if (delayLeft > 0) {
    // Only the rest of the frame emits: a delay of 0.1 in a frame of 0.25 s leaves 0.15 s.
    const float wait = std::min(delayLeft, seconds);
    delayLeft -= wait;
    left -= wait;
    if (delayLeft > 0) return;
    emitting = true;
  }
  const double cycle = std::max(duration, kShortestCycle);
  // Splits a long frame at the cycle ends, so none of its emission is lost: 1 s with a looping
  // cycle of 0.4 s runs as 0.4, 0.4 and 0.2. Particles born here first age in the next call.
  while (emitting && left > 0) {
    const double step = std::min(left, cycle - cycleTime);
    EmitDuring(cycleTime, cycleTime + step);
    cycleTime += step;
    left -= step;
    if (cycleTime < cycle) break;
    if (looping) {
      cycleTime = 0;
      // Cleared counters let the bursts fire again in the new cycle.
      std::fill(burstsFired.begin(), burstsFired.end(), 0);
    } else {
      cycleTime = cycle;
      emitting = false;
    }
  }
  if (!emitting && delayLeft <= 0 && particles.empty()) playing = false;  // a finished cycle has played out
}

void ParticleSystem::Awake() { Reserve(); }

void ParticleSystem::OnEnable() {
  GetObject().GetEngine().GetSystem<ParticleSystemManager>().Add(this);
  // Runs at each enabling, not just the first; OnDisable has emptied the pool, so the effect
  // starts from nothing.
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  StopAndClear();
  // Looks the manager up again and accepts that there may be none, so disabling does not depend on
  // it.
  if (auto* manager = GetObject().GetEngine().FindSystem<ParticleSystemManager>()) manager->Remove(this);
}

}  // namespace platform::particles
