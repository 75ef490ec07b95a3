#pragma once
// A model that attaches to a character (a board, sneakers, a jetpack): where it goes on each body.

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Vector3.h"

#include <string>
#include <vector>

namespace core {
struct SetupItemBody {
  std::string codeBody;      // the character body it fits
  std::string nameBoneAdd;   // the bone it attaches to
  platform::engine::Vector3 localPoint;
  platform::engine::Vector3 localAngle;
  platform::engine::Vector3 localScale = platform::engine::Vector3::One();
};
}  // namespace core

namespace platform::engine {
// Scene data writes a placement as [codeBody, nameBoneAdd, [x,y,z], [x,y,z], [x,y,z]].
template <>
struct FieldTraits<core::SetupItemBody> {
  static constexpr bool kSupported = true;
  static data::Json ToJson(const core::SetupItemBody& s) {
    return data::Json::array({s.codeBody, s.nameBoneAdd, FieldTraits<Vector3>::ToJson(s.localPoint),
                                  FieldTraits<Vector3>::ToJson(s.localAngle), FieldTraits<Vector3>::ToJson(s.localScale)});
  }
  static bool FromJson(const data::Json& j, core::SetupItemBody& out) {
    if (!j.is_array() || j.size() != 5 || !j[0].is_string() || !j[1].is_string()) return false;
    core::SetupItemBody s;
    s.codeBody = j[0].get<std::string>();
    s.nameBoneAdd = j[1].get<std::string>();
    if (!FieldTraits<Vector3>::FromJson(j[2], s.localPoint) || !FieldTraits<Vector3>::FromJson(j[3], s.localAngle) ||
        !FieldTraits<Vector3>::FromJson(j[4], s.localScale)) {
      return false;
    }
    out = std::move(s);
    return true;
  }
};
}  // namespace platform::engine

namespace core {
class ItemAddHero : public platform::engine::Behaviour<ItemAddHero> {
 public:
  static constexpr const char* kClassName = "ItemAddHero";
  static void Register(platform::engine::ClassBuilder<ItemAddHero>& b) { b.Field("setupItem", &ItemAddHero::setupItem); }

  std::vector<SetupItemBody> setupItem;
  int sourceId = 0;  // on a copy a character wears: the instance id of the template it was made from
};
}  // namespace core
