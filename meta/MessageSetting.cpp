#include "meta/MessageSetting.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/device/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

namespace {
std::string TextOf(const engine::Text* label) { return label ? label->GetText() : std::string(); }
const std::vector<std::string>& OnOff(int value) { return value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff; }
}  // namespace

void MessageSetting::Register(engine::ClassBuilder<MessageSetting>& b) {
  b.Method("StartShowMessage", &MessageSetting::StartShowMessage);
  b.Method("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick);
  b.Method("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick);
  b.Method("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick);
  b.Method("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects);
  b.Method("SliderSensitivity", &MessageSetting::SliderSensitivity);
  b.Method("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy);
  b.Method("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld);
  b.Method("ButtonCloseMessage", &MessageSetting::ButtonCloseMessage);
  b.Method("ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy);
  b.Method("ButtonQuitGame", &MessageSetting::ButtonQuitGame);
  b.Ref("valueLanguage", &MessageSetting::valueLanguage);
  b.Ref("valueVolumeBG", &MessageSetting::valueVolumeBG);
  b.Ref("valueVolumeAT", &MessageSetting::valueVolumeAT);
  b.Ref("valueReducedEffect", &MessageSetting::valueReducedEffect);
  b.Ref("valueSkyEffect", &MessageSetting::valueSkyEffect);
  b.Ref("valueCountryEnemy", &MessageSetting::valueCountryEnemy);
  b.Ref("valueCurvedWorld", &MessageSetting::valueCurvedWorld);
  b.Ref("iconFlag", &MessageSetting::iconFlag);
  b.Ref("sliderSensitivity", &MessageSetting::sliderSensitivity);
  b.Ref("listLanguages", &MessageSetting::listLanguages);
  b.Ref("curvedWorld", &MessageSetting::curvedWorld);
  b.Ref("pageMain", &MessageSetting::pageMain);
  b.Ref("textTitle", &MessageSetting::textTitle);
  b.Ref("textLanguage", &MessageSetting::textLanguage);
  b.Ref("textBGMusic", &MessageSetting::textBGMusic);
  b.Ref("textAGMusic", &MessageSetting::textAGMusic);
  b.Ref("textLevelEffect", &MessageSetting::textLevelEffect);
  b.Ref("textSkyEffect", &MessageSetting::textSkyEffect);
  b.Ref("textSensitivity", &MessageSetting::textSensitivity);
  b.Ref("textCompetitor", &MessageSetting::textCompetitor);
  b.Ref("textCurvedWorld", &MessageSetting::textCurvedWorld);
  b.Ref("textButtonPrivacyPolicy", &MessageSetting::textButtonPrivacyPolicy);
  b.Ref("textButtonQuitGame", &MessageSetting::textButtonQuitGame);
}

void MessageSetting::Awake() {
  engine::StateReport::SetSection("settings", [this] {
    return platform::Json{{"shown", GetObject().ActiveInHierarchy()},
                          {"textTitle", TextOf(textTitle)},
                          {"labels",
                           {TextOf(textLanguage), TextOf(textBGMusic), TextOf(textAGMusic), TextOf(textLevelEffect),
                            TextOf(textSkyEffect), TextOf(textSensitivity), TextOf(textCompetitor),
                            TextOf(textCurvedWorld), TextOf(textButtonPrivacyPolicy), TextOf(textButtonQuitGame)}},
                          {"valueLanguage", TextOf(valueLanguage)},
                          {"valueVolumeBG", TextOf(valueVolumeBG)},
                          {"valueVolumeAT", TextOf(valueVolumeAT)},
                          {"valueReducedEffect", TextOf(valueReducedEffect)},
                          {"valueSkyEffect", TextOf(valueSkyEffect)},
                          {"valueCountryEnemy", TextOf(valueCountryEnemy)},
                          {"valueCurvedWorld", TextOf(valueCurvedWorld)},
                          {"slider", sliderSensitivity ? sliderSensitivity->GetValue() : -1.0f}};
  });
}

void MessageSetting::OnDestroy() { engine::StateReport::RemoveSection("settings"); }

int MessageSetting::SliderToSensitivity(float sliderValue) {
  return engine::RoundToInt(static_cast<double>(sliderValue) * 100.0);
}

int MessageSetting::NextReducedEffect(int reducedEffect) {
  if (reducedEffect == 2) return 1;
  if (reducedEffect == 1) return 0;
  return 2;
}

void MessageSetting::StartShowMessage() {
  shownFrame = engine::Time::FrameCount();
  if (iconFlag) {
    if (auto flag = LanguageText::Flag(Modules::indexLanguage)) iconFlag->SetSprite(flag);
  }
  LanguageText::Set(textTitle, AllLanguages::menuSetting, true);
  LanguageText::Set(textLanguage, AllLanguages::menuLanguage, true);
  LanguageText::Set(textBGMusic, AllLanguages::menuBGMusic, true);
  LanguageText::Set(textAGMusic, AllLanguages::menuActionSound, true);
  LanguageText::Set(textLevelEffect, AllLanguages::menuLevelEffect, true);
  LanguageText::Set(textSkyEffect, AllLanguages::menuSkyEffect, true);
  LanguageText::Set(textSensitivity, AllLanguages::menuSensitivity, true);
  LanguageText::Set(textCompetitor, AllLanguages::menuCompititor, true);
  LanguageText::Set(textCurvedWorld, AllLanguages::menuCurvedWorld, true);
  LanguageText::Set(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy, true);
  LanguageText::Set(textButtonQuitGame, AllLanguages::menuQuitGame, true);
  UpdateValues();
  // Showing the stored value is not a change of it.
  if (sliderSensitivity) sliderSensitivity->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) / 100.0f);
}

void MessageSetting::UpdateValues() {
  if (valueLanguage) {
    LanguageText::SetFont(valueLanguage, true, Modules::indexLanguage);
    const auto& codes = AllLanguages::listLangShort;
    const int i = Modules::indexLanguage;
    valueLanguage->SetText(i >= 0 && i < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(i)] : "EN");
  }
  LanguageText::Set(valueVolumeBG, OnOff(Modules::volumeBackground), true);
  LanguageText::Set(valueVolumeAT, OnOff(Modules::volumeAction), true);
  LanguageText::Set(valueReducedEffect,
                    Modules::reducedEffect == 2   ? AllLanguages::menuLow
                    : Modules::reducedEffect == 1 ? AllLanguages::menuMedium
                                                  : AllLanguages::menuHigh,
                    true);
  LanguageText::Set(valueSkyEffect, OnOff(Modules::skyEffect), true);
  LanguageText::Set(valueCountryEnemy, Modules::countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend,
                    true);
  LanguageText::Set(valueCurvedWorld, OnOff(Modules::curvedWorld), true);
}

void MessageSetting::Changed() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  Modules::SaveSettingValue();
}

void MessageSetting::ButtonLanguageClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!listLanguages) return;
  listLanguages->SetActive(true);
  if (auto* animator = listLanguages->GetComponent<engine::Animator>()) animator->SetTrigger("TriOpen");
  listLanguages->SendMessage("StartShowMessage");
}

void MessageSetting::ButtonVolumeBGClick() {
  Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
  UpdateValues();
  // The music starts again from its beginning at the new volume.
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, pageMain);
  Changed();
}

void MessageSetting::ButtonVolumeATClick() {
  Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
  UpdateValues();
  Changed();
}

void MessageSetting::ButtonReducedEffects() {
  Modules::reducedEffect = NextReducedEffect(Modules::reducedEffect);
  UpdateValues();
  Changed();
}

void MessageSetting::SliderSensitivity() {
  if (!sliderSensitivity) return;
  const int value = SliderToSensitivity(sliderSensitivity->GetValue());
  if (value == Modules::valueSensitivity) return;  // a drag within the same percentage stores nothing
  Modules::valueSensitivity = value;
  if (pageMain) pageMain->SendMessage("UpdateValueSensitivity");
  Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
  Modules::countryEnemy = Modules::countryEnemy == 1 ? 0 : 1;
  UpdateValues();
  Changed();
}

void MessageSetting::ButtonCurvedWorld() {
  Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
  UpdateValues();
  if (curvedWorld) curvedWorld->SetActive(Modules::curvedWorld == 1);
  Changed();
}

void MessageSetting::ButtonCloseMessage() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
}

void MessageSetting::ButtonPrivacyPolicy() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::device) Modules::device->OpenUrl(Modules::linkPrivacyPolicy);
}

void MessageSetting::ButtonQuitGame() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::device) Modules::device->Quit();
}

void MessageSetting::Update() {
  if (!engine::Input::Current().KeyDown(engine::KeyCode::Escape) || shownFrame == engine::Time::FrameCount()) return;
  if (listLanguages && listLanguages->ActiveInHierarchy()) return;  // the list over the dialog takes the key
  ButtonCloseMessage();
}
