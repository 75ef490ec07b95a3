#pragma once
// Holds the character and board templates through the scene change and registers them.

#include "platform/engine/Behaviour.h"

#include <vector>

namespace core {
class ListCharacterUse : public platform::engine::Behaviour<ListCharacterUse> {
 public:
  static constexpr const char* kClassName = "ListCharacterUse";
  static void Register(platform::engine::ClassBuilder<ListCharacterUse>& b);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;  // the registered templates go with it

  std::vector<platform::engine::Object*> listHeroUse;
  std::vector<platform::engine::Object*> listSkisUse;
};
}  // namespace core
