#pragma once
// TextInitialiser on an interface label: a label whose text is a "~" key shows that
// key's translation and follows every language change (labels draw with the current
// language's font, so only the text changes). Localise(label, key) attaches one.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/localisation/TextInitialiser.h"

namespace engine {
class Label;
}

namespace ug {

class LabelTextInitialiser : public engine::Component, public LocalisedLabel {
 public:
  static constexpr const char* ClassName = "LabelTextInitialiser";
  LabelTextInitialiser() = default;
  LabelTextInitialiser(const LabelTextInitialiser& other);
  // Leaves the language notices (also for labels that were never shown).
  ~LabelTextInitialiser() override;

  // Takes the key from the label's text and shows the translation.
  void Bind(engine::Label& label);
  const std::string& Key() const;
  engine::Label* label = nullptr;

  std::string GetLabelText() const override;
  void SetLabelText(const std::string& text) override;
  void SetLabelFont(const FontAsset&) override {}

 private:
  std::unique_ptr<TextInitialiser> initialiser_;
};

// Gives `label` the text key and a TextInitialiser; the translation shows at once.
LabelTextInitialiser* Localise(engine::Label* label, const std::string& key);

}  // namespace ug
