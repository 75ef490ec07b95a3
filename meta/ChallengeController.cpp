#include "meta/ChallengeController.h"

void ChallengeController::Register(engine::ClassBuilder<ChallengeController>& b) {
  RegisterShared(b);
  b.Method("GetNewChallenge", &ChallengeController::GetNewChallenge);
  b.Ref("textValueText", &ChallengeController::textValueText);
}

void ChallengeController::SetValueContent(const std::string& record) {
  const auto f = Modules::SplitList(record);
  if (textValueText) textValueText->SetText(f.size() > 2 ? f[2] : "");
}
