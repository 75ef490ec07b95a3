#pragma once
// One challenge letter: the letter and the model of it placed on the road.

#include <string>

namespace engine {
class Object;
}

class ListChallengeClass {
 public:
  ListChallengeClass() = default;
  ListChallengeClass(std::string valueInput, engine::Object* modelInput) : value(std::move(valueInput)), model(modelInput) {}

  std::string value;
  engine::Object* model = nullptr;
};
