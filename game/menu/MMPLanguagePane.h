#pragma once
// The language popup: one button per text language and per voice language (each named in
// its own script), accept and, when a language is already in force, cancel. Accepting
// loads the language, stores the choice and tells every listener, so every label of the
// menu is re-texted at once.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Image;
class Label;
}  // namespace engine

namespace ug {

class MMPLanguagePane : public MMPopup {
 public:
  static constexpr const char* ClassName = "MMPLanguagePane";
  // The names of the five languages, each in its own script.
  static const char* const LanguageNames[5];

  engine::Event<> LanguageChangeNotificator;
  engine::Button* CancelButton = nullptr;
  engine::Button* AcceptButton = nullptr;
  std::vector<engine::Button*> TextButton;
  std::vector<engine::Button*> VoiceButton;  // the last one is "no voice" (index 99)
  std::vector<engine::Image*> TextButtonBG;
  std::vector<engine::Image*> VoiceButtonBG;
  engine::Label* TextHeading = nullptr;
  engine::Label* VoiceHeading = nullptr;
  int32_t voiceIndex = -1;
  int32_t textIndex = -1;
  bool firstSelection = false;

  // Builds the popup under `parent` (a canvas).
  static MMPLanguagePane* Create(engine::GameObject* parent);
  void Show(bool canCancel);
  void Hide() override;
  void SetLanguage(int32_t index);
  void SetVoiceIndex(int32_t index);
  void Confirm();
  bool AcceptShown() const;

 private:
  void Relight();
};

}  // namespace ug
