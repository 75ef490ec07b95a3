#pragma once
// A model that attaches to a character (a board, sneakers, a jetpack): where it goes on each body.

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Vector3.h"

#include <string>
#include <vector>

struct SetupItemBody {
  std::string codeBody;      // the character body it fits
  std::string nameBoneAdd;   // the bone it attaches to
  engine::Vector3 localPoint;
  engine::Vector3 localAngle;
  engine::Vector3 localScale = engine::Vector3::One();
};

namespace engine {
// Scene data writes a placement as [codeBody, nameBoneAdd, [x,y,z], [x,y,z], [x,y,z]].
template <>
struct FieldTraits<SetupItemBody> {
  static constexpr bool kSupported = true;
  static platform::Json ToJson(const SetupItemBody& s) {
    return platform::Json::array({s.codeBody, s.nameBoneAdd, FieldTraits<Vector3>::ToJson(s.localPoint),
                                  FieldTraits<Vector3>::ToJson(s.localAngle), FieldTraits<Vector3>::ToJson(s.localScale)});
  }
  static bool FromJson(const platform::Json& j, SetupItemBody& out) {
    if (!j.is_array() || j.size() != 5 || !j[0].is_string() || !j[1].is_string()) return false;
    SetupItemBody s;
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
}  // namespace engine

class ItemAddHero : public engine::Behaviour<ItemAddHero> {
 public:
  static constexpr const char* kClassName = "ItemAddHero";
  static void Register(engine::ClassBuilder<ItemAddHero>& b) { b.Field("setupItem", &ItemAddHero::setupItem); }

  std::vector<SetupItemBody> setupItem;
  int sourceId = 0;  // on a copy a character wears: the instance id of the template it was made from
};
