/*
 * Keeps a label's text in step with the chosen language. The key is taken from the label once,
 * before a translation overwrites it; first display, re-keying and language notices then all end
 * in Apply.
 */
#include "game/localisation/TextInitialiser.h"

#include "game/localisation/LanguageFiles.h"

namespace ug {

TextInitialiser::TextInitialiser(LocalisedLabel& label) : label_(label) {
  std::string text = TrimText(label_.GetLabelText());
  if (!text.empty() && text[0] == '~') key = std::move(text);
  token_ = LocalisationManager::AddLanguageChanged([this](const FontAsset& font) { Apply(font); });
}

// The subscribed handler captures `this`, so it must be removed before the object goes.
TextInitialiser::~TextInitialiser() { LocalisationManager::RemoveLanguageChanged(token_); }

void TextInitialiser::Start() { Apply(LocalisationManager::CurrentFont()); }

void TextInitialiser::SetKey(std::string_view text) {
  const std::string_view trimmed = TrimTextView(text);
  if (!trimmed.empty() && trimmed[0] == '~') {
    key.assign(trimmed);
  } else {
    key.clear();
  }
  Start();
}

void TextInitialiser::ReInitliaseText() { Apply(LocalisationManager::CurrentFont()); }

void TextInitialiser::Apply(const FontAsset& font) {
  // Without a key the label keeps whatever text and font it already has.
  if (key.empty()) return;
  label_.SetLabelFont(font);
  // The text in place: no copy on the way to the label.
  label_.SetLabelText(LocalisationManager::TextRef(key));
}

}  // namespace ug
