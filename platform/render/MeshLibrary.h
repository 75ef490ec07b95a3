#pragma once
// The game's shared procedural meshes by name ("Box", "Coin", "Train2", "HeroTorso", ...), each built
// on first use and kept for the process, so that every renderer naming it draws the same mesh. A name
// the library lacks gives the fallback box and one logged line. "CylinderN" and "ConeN" (3 to 64)
// give those shapes with N sides. Scene data reaches the library without an engine at hand, so one
// library serves the process. Single-threaded.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh;

class MeshLibrary {
 public:
  static MeshLibrary& Shared();                            // the process's library

  std::shared_ptr<Mesh> Find(const std::string& name);     // nullptr when no mesh has that name
  std::shared_ptr<Mesh> Get(const std::string& name);      // the fallback when unknown (logged)
  const std::shared_ptr<Mesh>& Fallback();
  bool Has(const std::string& name) const;
  static std::vector<std::string> Names();                 // every fixed name (not the numbered shapes)

  static constexpr const char* kFallbackName = "Box";

 private:
  std::map<std::string, std::shared_ptr<Mesh>> built;
  std::shared_ptr<Mesh> fallback;                          // the box, once asked for
};

}  // namespace engine
