#pragma once
// The settings dialog: language, background music, game sounds, the level of effects, the swipe
// sensitivity, where competitors come from, the curved-world look and whether the device's location
// may name the player's country, each stored as soon as it changes; a privacy-policy link and a button that quits the game. The back key closes it (while the
// language list over it is not shown).

#include "platform/engine/Behaviour.h"

#include <cstdint>

namespace platform::ui {
class Image;
class Slider;
class Text;
}  // namespace platform::ui

namespace meta {
class MessageSetting : public platform::engine::Behaviour<MessageSetting> {
 public:
  static constexpr const char* kClassName = "MessageSetting";
  static void Register(platform::engine::ClassBuilder<MessageSetting>& b);

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void StartShowMessage();      // labels, values and the slider from the record
  void ButtonLanguageClick();
  void ButtonVolumeBGClick();
  void ButtonVolumeATClick();
  void ButtonReducedEffects();
  void SliderSensitivity();     // the slider moved: stored only when its whole percentage changes
  void ButtonCountryEnemy();
  void ButtonCurvedWorld();
  void ButtonAllowLocation();   // the location service is told at once, so the country lookup follows
  void ButtonCloseMessage();
  void ButtonPrivacyPolicy();
  void ButtonQuitGame();

  static int SliderToSensitivity(float sliderValue);  // 0..1 to the nearest whole 0..100, halves to even
  static int NextReducedEffect(int reducedEffect);    // high 0 -> low 2 -> medium 1 -> high 0

  platform::ui::Text *valueLanguage = nullptr, *valueVolumeBG = nullptr, *valueVolumeAT = nullptr,
               *valueReducedEffect = nullptr, *valueSkyEffect = nullptr, *valueCountryEnemy = nullptr,
               *valueCurvedWorld = nullptr, *valueAllowLocation = nullptr;
  platform::ui::Image* iconFlag = nullptr;
  platform::ui::Slider* sliderSensitivity = nullptr;
  platform::engine::Object* listLanguages = nullptr;  // the language list dialog
  platform::engine::Object* curvedWorld = nullptr;    // the object that bends the world
  platform::engine::Object* pageMain = nullptr;       // the main page, whose swipe thresholds follow the sensitivity
  platform::ui::Text *textTitle = nullptr, *textLanguage = nullptr, *textBGMusic = nullptr, *textAGMusic = nullptr,
               *textLevelEffect = nullptr, *textSkyEffect = nullptr, *textSensitivity = nullptr,
               *textCompetitor = nullptr, *textCurvedWorld = nullptr, *textAllowLocation = nullptr,
               *textButtonPrivacyPolicy = nullptr,
               *textButtonQuitGame = nullptr;

 private:
  void UpdateValues();  // the value texts
  void Changed();       // button sound, then every setting stored
  std::int64_t shownFrame = -1;  // the frame it was last prepared in: the key that opened it does not close it
};
}  // namespace meta
