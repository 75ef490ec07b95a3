#pragma once
// One challenge letter: the letter and the model of it placed on the road.

#include <string>

namespace platform::engine {
class Object;
}  // namespace platform::engine

namespace core {
class ListChallengeClass {
 public:
  ListChallengeClass() = default;
  ListChallengeClass(std::string valueInput, platform::engine::Object* modelInput) : value(std::move(valueInput)), model(modelInput) {}

  std::string value;
  platform::engine::Object* model = nullptr;
};
}  // namespace core
