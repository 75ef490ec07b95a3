/*
 * Shows one mission record: the string is split into fields, and those for the requirement and the
 * reward become two icons and two amounts. A kind outside its list hides the picture, and a
 * missing amount leaves a bare "x".
 */
#include "meta/MissionsController.h"

#include "platform/render/Sprite.h"

#include <memory>

namespace meta {
namespace {
// The icons belong to the resource holder; the pictures only borrow them. A picture with no icon
// would draw a white square, so it is not drawn at all.
void ShowIcon(platform::ui::Image* image, platform::render::Sprite* icon) {
  if (!image) return;
  // The empty deleter keeps the shared pointer from freeing a sprite it does not own, so the
  // sprite has to outlive its use by the picture.
  image->SetSprite(icon ? std::shared_ptr<platform::render::Sprite>(icon, [](platform::render::Sprite*) {}) : nullptr);
  image->SetEnabled(icon != nullptr);
}

platform::render::Sprite* At(const std::vector<platform::render::Sprite*>& icons, int index) {
  return index >= 0 && index < static_cast<int>(icons.size()) ? icons[static_cast<size_t>(index)] : nullptr;
}
}  // namespace

void MissionsController::Register(platform::engine::ClassBuilder<MissionsController>& b) {
  RegisterShared(b);
  b.Method("GetNewMissions", &MissionsController::GetNewMissions);
  b.Ref("iconRequire", &MissionsController::iconRequire);
  b.Ref("iconResult", &MissionsController::iconResult);
  b.Ref("numRequire", &MissionsController::numRequire);
  b.Ref("numResult", &MissionsController::numResult);
}

void MissionsController::SetValueContent(const std::string& record) {
  const auto f = core::Modules::SplitList(record);
  // A record with too few fields reads as empty strings instead of running past the end.
  auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
  const int kind = core::Modules::IntParseFast(field(2));
  const bool listed = kind >= 0 && kind < static_cast<int>(core::Modules::listMissions.size());
  // With 2, 5, 0 and 300 in fields 2 to 5, the dialog shows the icon of mission 2 with "x5" and
  // bonus icon 0 with "x300".
  ShowIcon(iconRequire, listed ? core::Modules::listMissions[static_cast<size_t>(kind)].icon : nullptr);
  if (numRequire) numRequire->SetText("x" + field(3));
  ShowIcon(iconResult, At(core::Modules::listIconBonus, core::Modules::IntParseFast(field(4))));
  if (numResult) numResult->SetText("x" + field(5));
}
}  // namespace meta
