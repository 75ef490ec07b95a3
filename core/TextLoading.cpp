/*
 * Animates a label through UpdateText, which schedules itself again after each step. CallStart
 * takes the word for the current language, or keeps originText when there is no list, and starts
 * the chain.
 */
#include "core/TextLoading.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "platform/ui/Text.h"

namespace core {
void TextLoading::Register(platform::engine::ClassBuilder<TextLoading>& b) {
  b.Method("CallStart", &TextLoading::CallStart);
  b.Method("UpdateText", &TextLoading::UpdateText);
  b.Ref("textLoading", &TextLoading::textLoading);
  b.Field("originText", &TextLoading::originText);
  b.Field("numDots", &TextLoading::numDots);
}

void TextLoading::CallStart() {
  if (!meta::AllLanguages::topLoading.empty()) originText = meta::AllLanguages::Pick(meta::AllLanguages::topLoading, Modules::indexLanguage);
  // Drops a step still pending from an earlier start; otherwise two chains would run side by side.
  CancelInvoke(&TextLoading::UpdateText);
  numDots = 0;
  Invoke(&TextLoading::UpdateText, 0.25f);
}

void TextLoading::UpdateText() {
  numDots = numDots + 1 >= 4 ? 0 : numDots + 1;
  if (textLoading) textLoading->SetText(originText + std::string(static_cast<size_t>(numDots), '.'));
  Invoke(&TextLoading::UpdateText, 1.0f);
}
}  // namespace core
