#pragma once
// The plain data of particle systems: a particle as the renderer reads it, values that are constant or
// random between two, bursts, and their JSON forms for scene data (a number or [min, max]; a colour or
// [colour, colour]).

#include "platform/engine/Color.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Random.h"
#include "platform/engine/Vector3.h"

namespace platform::particles {
struct Particle {
  engine::Vector3 position;            // in the system's simulation space (ParticleSystem::WorldPosition converts)
  engine::Vector3 velocity;            // units per second, same space
  engine::Color color;                 // current colour (start colour times colour over lifetime)
  engine::Color startColor;
  float size = 1;              // current size (start size times size over lifetime)
  float startSize = 1;
  float rotation = 0;          // degrees about the view axis
  float angularVelocity = 0;   // degrees per second
  float age = 0;               // seconds since emission
  float lifetime = 1;          // seconds it lives
};

// A value that is constant (min == max) or drawn between min and max for each particle.
struct ParticleRange {
  float min = 1;
  float max = 1;
  float Sample(engine::Random& random) const { return min == max ? min : random.Range(min, max); }
};

struct ColorRange {
  engine::Color min;
  engine::Color max;
  engine::Color Sample(engine::Random& random) const {
    return min == max ? min : engine::Color::Lerp(min, max, random.Value());
  }
};

// A number of particles emitted at once at `time` into each cycle, `cycles` times `interval` apart.
struct ParticleBurst {
  float time = 0;
  int countMin = 10;
  int countMax = 10;
  int cycles = 1;
  float interval = 0.01f;
};

enum class ParticleShape { Point, Sphere, Box, Cone };
enum class SimulationSpace { Local, World };
}  // namespace platform::particles

namespace platform::engine {
template <>
struct FieldTraits<particles::ParticleRange> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(particles::ParticleRange r) {
    return r.min == r.max ? data::Json(r.min) : data::Json::array({r.min, r.max});
  }
  static bool FromJson(const data::Json& j, particles::ParticleRange& out) {
    if (j.is_number()) {
      out.min = out.max = j.get<float>();
      return std::isfinite(out.min);
    }
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    const float a = j[0].get<float>(), b = j[1].get<float>();
    if (!std::isfinite(a) || !std::isfinite(b) || b < a) return false;
    out = {a, b};
    return true;
  }
};

template <>
struct FieldTraits<particles::ColorRange> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const particles::ColorRange& r) {
    if (r.min == r.max) return FieldTraits<Color>::ToJson(r.min);
    return data::Json::array({FieldTraits<Color>::ToJson(r.min), FieldTraits<Color>::ToJson(r.max)});
  }
  static bool FromJson(const data::Json& j, particles::ColorRange& out) {
    Color one;
    if (FieldTraits<Color>::FromJson(j, one)) {
      out = {one, one};
      return true;
    }
    if (!j.is_array() || j.size() != 2) return false;
    particles::ColorRange r;
    if (!FieldTraits<Color>::FromJson(j[0], r.min) || !FieldTraits<Color>::FromJson(j[1], r.max)) return false;
    out = r;
    return true;
  }
};

template <>
struct FieldTraits<particles::ParticleBurst> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const particles::ParticleBurst& b) {
    return {{"time", b.time}, {"count", data::Json::array({b.countMin, b.countMax})},
            {"cycles", b.cycles}, {"interval", b.interval}};
  }
  static bool FromJson(const data::Json& j, particles::ParticleBurst& out) {
    if (!j.is_object()) return false;
    particles::ParticleBurst b;
    if (const auto t = j.find("time"); t != j.end()) {
      if (!t->is_number() || !(t->get<float>() >= 0)) return false;
      b.time = t->get<float>();
    }
    if (const auto c = j.find("count"); c != j.end()) {
      if (c->is_number_integer()) {
        b.countMin = b.countMax = c->get<int>();
      } else if (c->is_array() && c->size() == 2 && (*c)[0].is_number_integer() && (*c)[1].is_number_integer()) {
        b.countMin = (*c)[0].get<int>();
        b.countMax = (*c)[1].get<int>();
      } else {
        return false;
      }
      if (b.countMin < 0 || b.countMax < b.countMin) return false;
    }
    if (const auto c = j.find("cycles"); c != j.end()) {
      if (!c->is_number_integer() || c->get<int>() < 1) return false;
      b.cycles = c->get<int>();
    }
    if (const auto i = j.find("interval"); i != j.end()) {
      if (!i->is_number() || !(i->get<float>() > 0)) return false;
      b.interval = i->get<float>();
    }
    out = b;
    return true;
  }
};
}  // namespace platform::engine

