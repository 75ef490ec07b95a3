/*
 * Shows the shared settings in core::Modules and changes them one press at a time.
 * StartShowMessage writes the labels, values and slider when the dialog opens. A typical button
 * handler changes its field, calls UpdateValues to redraw the value texts, passes the new value to
 * whatever depends on it, and ends with Changed for the sound and the save. The slider saves on
 * its own path, without a sound. The dialog keeps no copy of the settings, so the fields in
 * core::Modules are the one state that handlers, labels and saving share.
 */
#include "meta/MessageSetting.h"

#include "core/Modules.h"
#include "meta/AllLanguages.h"
#include "meta/LanguageText.h"
#include "platform/animation/Animator.h"
#include "platform/device/Device.h"
#include "platform/device/LocationService.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/StateReport.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

namespace meta {
namespace {
// A label that is not attached reads as an empty text, so the state report needs no checks of its
// own.
std::string TextOf(const platform::ui::Text* label) { return label ? label->GetText() : std::string(); }
// Only 1 counts as on. The toggles below follow the same rule: 1 becomes 0 and any other value
// becomes 1.
const std::vector<std::string>& OnOff(int value) { return value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff; }
}  // namespace

void MessageSetting::Register(platform::engine::ClassBuilder<MessageSetting>& b) {
  b.Method("StartShowMessage", &MessageSetting::StartShowMessage);
  b.Method("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick);
  b.Method("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick);
  b.Method("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick);
  b.Method("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects);
  b.Method("SliderSensitivity", &MessageSetting::SliderSensitivity);
  b.Method("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy);
  b.Method("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld);
  b.Method("ButtonAllowLocation", &MessageSetting::ButtonAllowLocation);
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
  b.Ref("valueAllowLocation", &MessageSetting::valueAllowLocation);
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
  b.Ref("textAllowLocation", &MessageSetting::textAllowLocation);
  b.Ref("textButtonPrivacyPolicy", &MessageSetting::textButtonPrivacyPolicy);
  b.Ref("textButtonQuitGame", &MessageSetting::textButtonQuitGame);
}

void MessageSetting::Awake() {
  // The callback holds this object's pointer, so the section has to be removed in OnDestroy before
  // the object is gone. A slider value of -1 means that no slider is attached.
  platform::engine::StateReport::SetSection("settings", [this] {
    return platform::data::Json{{"shown", GetObject().ActiveInHierarchy()},
                          {"textTitle", TextOf(textTitle)},
                          {"labels",
                           {TextOf(textLanguage), TextOf(textBGMusic), TextOf(textAGMusic), TextOf(textLevelEffect),
                            TextOf(textSkyEffect), TextOf(textSensitivity), TextOf(textCompetitor),
                            TextOf(textCurvedWorld), TextOf(textAllowLocation), TextOf(textButtonPrivacyPolicy),
                            TextOf(textButtonQuitGame)}},
                          {"valueLanguage", TextOf(valueLanguage)},
                          {"valueVolumeBG", TextOf(valueVolumeBG)},
                          {"valueVolumeAT", TextOf(valueVolumeAT)},
                          {"valueReducedEffect", TextOf(valueReducedEffect)},
                          {"valueSkyEffect", TextOf(valueSkyEffect)},
                          {"valueCountryEnemy", TextOf(valueCountryEnemy)},
                          {"valueCurvedWorld", TextOf(valueCurvedWorld)},
                          {"valueAllowLocation", TextOf(valueAllowLocation)},
                          {"slider", sliderSensitivity ? sliderSensitivity->GetValue() : -1.0f}};
  });
}

void MessageSetting::OnDestroy() { platform::engine::StateReport::RemoveSection("settings"); }

int MessageSetting::SliderToSensitivity(float sliderValue) {
  // Rounding, not cutting off, lets a stored percentage survive the trip through the slider: 29 is
  // shown as 0.29f, which is slightly less than 0.29, and times 100 it would be cut to 28 but
  // rounds to 29.
  return platform::engine::RoundToInt(static_cast<double>(sliderValue) * 100.0);
}

int MessageSetting::NextReducedEffect(int reducedEffect) {
  if (reducedEffect == 2) return 1;
  if (reducedEffect == 1) return 0;
  // Anything other than 2 or 1 lands here, so a value outside the cycle returns to it with one
  // press.
  return 2;
}

void MessageSetting::StartShowMessage() {
  // Update compares this with the current frame before it lets Escape close the dialog.
  shownFrame = platform::engine::Time::FrameCount();
  if (iconFlag) {
    // Without a flag for the language the icon keeps the sprite it has.
    if (auto flag = LanguageText::Flag(core::Modules::indexLanguage)) iconFlag->SetSprite(flag);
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
  LanguageText::Set(textAllowLocation, AllLanguages::menuAllowLocation, true);
  LanguageText::Set(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy, true);
  LanguageText::Set(textButtonQuitGame, AllLanguages::menuQuitGame, true);
  UpdateValues();
  // Showing the stored value is not a change of it.
  if (sliderSensitivity) sliderSensitivity->SetValueWithoutNotify(static_cast<float>(core::Modules::valueSensitivity) / 100.0f);
}

// Reads the settings and writes labels, nothing more: it neither saves nor plays a sound, so both
// the opening and the handlers can call it.
void MessageSetting::UpdateValues() {
  if (valueLanguage) {
    LanguageText::SetFont(valueLanguage, true, core::Modules::indexLanguage);
    const auto& codes = AllLanguages::listLangShort;
    const int i = core::Modules::indexLanguage;
    // An index outside the table shows "EN" instead of reading past its end.
    valueLanguage->SetText(i >= 0 && i < static_cast<int>(codes.size()) ? codes[static_cast<size_t>(i)] : "EN");
  }
  LanguageText::Set(valueVolumeBG, OnOff(core::Modules::volumeBackground), true);
  LanguageText::Set(valueVolumeAT, OnOff(core::Modules::volumeAction), true);
  // The number runs against the wording, since it says how far effects are reduced: 2 is the low
  // level, 1 the medium one, and any other value reads as high.
  LanguageText::Set(valueReducedEffect,
                    core::Modules::reducedEffect == 2   ? AllLanguages::menuLow
                    : core::Modules::reducedEffect == 1 ? AllLanguages::menuMedium
                                                  : AllLanguages::menuHigh,
                    true);
  LanguageText::Set(valueSkyEffect, OnOff(core::Modules::skyEffect), true);
  // Here 1 stands for the country choice and any other value shows as friend.
  LanguageText::Set(valueCountryEnemy, core::Modules::countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend,
                    true);
  LanguageText::Set(valueCurvedWorld, OnOff(core::Modules::curvedWorld), true);
  LanguageText::Set(valueAllowLocation, OnOff(core::Modules::allowLocation), true);
}

void MessageSetting::Changed() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // The save takes no argument and works from the shared fields, so a handler has to write its new
  // value before calling Changed.
  core::Modules::SaveSettingValue();
}

void MessageSetting::ButtonLanguageClick() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // Without a list the press still makes its sound and does nothing else.
  if (!listLanguages) return;
  listLanguages->SetActive(true);
  if (auto* animator = listLanguages->GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriOpen");
  // The list rebuilds its rows and title on this message, so each opening follows the language
  // current at that time.
  listLanguages->SendMessage("StartShowMessage");
}

void MessageSetting::ButtonVolumeBGClick() {
  core::Modules::volumeBackground = core::Modules::volumeBackground == 1 ? 0 : 1;
  UpdateValues();
  // The music starts again from its beginning at the new volume.
  core::Modules::PlayAudioClipLoop(core::Modules::audioBackgrond, pageMain);
  Changed();
}

void MessageSetting::ButtonVolumeATClick() {
  core::Modules::volumeAction = core::Modules::volumeAction == 1 ? 0 : 1;
  UpdateValues();
  Changed();
}

void MessageSetting::ButtonReducedEffects() {
  // Three presses go once round: from 0 to 2, then 1, then 0 again, shown as low, medium and high.
  core::Modules::reducedEffect = NextReducedEffect(core::Modules::reducedEffect);
  UpdateValues();
  Changed();
}

void MessageSetting::SliderSensitivity() {
  if (!sliderSensitivity) return;
  // Slider positions 0.731 and 0.734 both give 73, so moving between them ends at the next check.
  const int value = SliderToSensitivity(sliderSensitivity->GetValue());
  if (value == core::Modules::valueSensitivity) return;  // a drag within the same percentage stores nothing
  core::Modules::valueSensitivity = value;
  // The new value is already in the shared field when the page is told, so the page can read it
  // from there.
  if (pageMain) pageMain->SendMessage("UpdateValueSensitivity");
  // Saved directly and not through Changed, which would play the button sound again and again
  // during a drag.
  core::Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
  core::Modules::countryEnemy = core::Modules::countryEnemy == 1 ? 0 : 1;
  UpdateValues();
  Changed();
}

void MessageSetting::ButtonCurvedWorld() {
  core::Modules::curvedWorld = core::Modules::curvedWorld == 1 ? 0 : 1;
  UpdateValues();
  // The object is switched along with the setting, so the look changes without reopening anything.
  // The choice is stored even when no such object is attached.
  if (curvedWorld) curvedWorld->SetActive(core::Modules::curvedWorld == 1);
  Changed();
}

void MessageSetting::ButtonAllowLocation() {
  core::Modules::allowLocation = core::Modules::allowLocation == 1 ? 0 : 1;
  UpdateValues();
  // The service gets the value after the flip, so its state matches the text just shown. With no
  // device the choice is still shown and saved.
  if (core::Modules::device) core::Modules::device->Location().SetEnabledByUser(core::Modules::allowLocation == 1);
  Changed();
}

void MessageSetting::ButtonCloseMessage() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // Nothing is saved on closing, because each handler has already stored its own change.
  if (auto* animator = GetComponent<platform::animation::Animator>()) animator->SetTrigger("TriClose");
}

void MessageSetting::ButtonPrivacyPolicy() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  if (core::Modules::device) core::Modules::device->OpenUrl(core::Modules::linkPrivacyPolicy);
}

void MessageSetting::ButtonQuitGame() {
  core::Modules::PlayAudioClipFree(core::Modules::audioButton, false);
  // The settings need no saving before quitting, for the same reason as on closing.
  if (core::Modules::device) core::Modules::device->Quit();
}

void MessageSetting::Update() {
  // Besides the key itself, this needs a frame later than the one StartShowMessage ran in;
  // otherwise a single press could open the dialog and close it at once.
  if (!platform::engine::Input::Current().KeyDown(platform::engine::KeyCode::Escape) || shownFrame == platform::engine::Time::FrameCount()) return;
  // The list dialog checks the same key in its own Update, so without this test one press would
  // close both dialogs.
  if (listLanguages && listLanguages->ActiveInHierarchy()) return;  // the list over the dialog takes the key
  ButtonCloseMessage();
}
}  // namespace meta
