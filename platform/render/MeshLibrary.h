#pragma once
// The process's shared meshes by name, each built on first use and kept for the process, so that
// every renderer naming it draws the same mesh. The library knows plain shapes ("Box", "BevelBox",
// "Cylinder", "Cone", "Sphere", "Disc", "Wedge"; "CylinderN" and "ConeN" give those shapes with N sides,
// 3 to 64); a game registers its models by name at start-up, before scene data names them. A name the
// library lacks gives the fallback box and one logged line. Scene data reaches the library without an
// engine at hand, so one library serves the process. Single-threaded.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::render {

class Mesh;

class MeshLibrary {
 public:
  using Maker = std::function<Mesh()>;

  static MeshLibrary& Shared();                            // the process's library

  // Adds a mesh built by `make` on first use; false when the name is taken (the first one stays).
  bool Register(const std::string& name, Maker make);
  std::shared_ptr<Mesh> Find(const std::string& name);     // nullptr when no mesh has that name
  std::shared_ptr<Mesh> Get(const std::string& name);      // the fallback when unknown (logged)
  const std::shared_ptr<Mesh>& Fallback();
  bool Has(const std::string& name) const;
  std::vector<std::string> Names() const;                  // every fixed name (not the numbered shapes), shapes first

  static constexpr const char* kFallbackName = "Box";

 private:
  MeshLibrary();

  const Maker* FindMaker(const std::string& name) const;

  std::vector<std::pair<std::string, Maker>> makers;      // the shapes, then the registered meshes in order
  std::map<std::string, std::shared_ptr<Mesh>> built;
  std::shared_ptr<Mesh> fallback;                          // the box, once asked for
};

}  // namespace platform::render
