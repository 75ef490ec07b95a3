/*
 * Binds the challenge dialog's scene names to its members and shows the word of a record, blank
 * when the record has fewer than three entries.
 */
#include "meta/ChallengeController.h"

namespace meta {
void ChallengeController::Register(platform::engine::ClassBuilder<ChallengeController>& b) {
  RegisterShared(b);
  b.Method("GetNewChallenge", &ChallengeController::GetNewChallenge);
  b.Ref("textValueText", &ChallengeController::textValueText);
}

void ChallengeController::SetValueContent(const std::string& record) {
  const auto f = core::Modules::SplitList(record);
  if (textValueText) textValueText->SetText(f.size() > 2 ? f[2] : "");
}
}  // namespace meta
