#pragma once
// The label side of localisation: a label whose authored text is a "~" key shows the
// translation in the current language's font and follows every language change.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/localisation/LocalisationManager.h"

namespace ug {

// What TextInitialiser needs of a text label.
class LocalisedLabel {
 public:
  virtual ~LocalisedLabel() = default;
  virtual std::string GetLabelText() const = 0;
  virtual void SetLabelText(const std::string& text) = 0;
  virtual void SetLabelFont(const FontAsset& font) = 0;
};

class TextInitialiser {
 public:
  // Takes the key from the label's trimmed text when it starts with "~", and subscribes
  // to language changes.
  explicit TextInitialiser(LocalisedLabel& label);
  ~TextInitialiser();
  TextInitialiser(const TextInitialiser&) = delete;
  TextInitialiser& operator=(const TextInitialiser&) = delete;

  // Shows the translation in the current font.
  void Start();
  // Takes a new key from `text` as the constructor does (trimmed, starting with "~";
  // anything else leaves no key) and shows it, keeping the language subscription.
  void SetKey(std::string_view text);
  void ReInitliaseText();
  const std::string& Key() const { return key; }

 private:
  void Apply(const FontAsset& font);

  LocalisedLabel& label_;
  std::string key;
  int32_t token_ = 0;
};

}  // namespace ug
