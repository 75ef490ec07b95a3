#pragma once
// A board of the catalogue: its code, price and description.

#include "platform/engine/Behaviour.h"

#include <string>

namespace meta {
class SkisController : public platform::engine::Behaviour<SkisController> {
 public:
  static constexpr const char* kClassName = "SkisController";
  static void Register(platform::engine::ClassBuilder<SkisController>& b) {
    b.Field("idSkis", &SkisController::idSkis);
    b.Field("costSkis", &SkisController::costSkis);
    b.Field("noteSkis", &SkisController::noteSkis);
    b.Ref("iconSale", &SkisController::iconSale);
  }

  std::string idSkis = "001";
  float costSkis = 10000;
  int noteSkis = 0;  // entry of the board descriptions
  platform::engine::Object* iconSale = nullptr;  // the sale badge's picture; none: no badge
};
}  // namespace meta
