#pragma once
// Glue between localisation and the engine's UI text, for code that links the engine UI
// (menus and HUD): engine labels as TextInitialiser targets, and the engine's font library
// kept on the font of the current text language.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/Paths.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "game/localisation/LocalisationManager.h"
#include "game/localisation/TextInitialiser.h"

namespace ug {

// The engine's language code for a language folder name ("zhhans" -> "zh-Hans").
inline std::string EngineLanguageCode(const std::string& dirPrefix) {
  if (dirPrefix == "zhhans") return "zh-Hans";
  if (dirPrefix == "zhhant") return "zh-Hant";
  return dirPrefix.empty() ? std::string("en") : dirPrefix;
}

// Loads a language font from the package's Fonts folder; null (logged) when unreadable.
inline std::shared_ptr<engine::Font> LoadPackageFont(const FontAsset& font) {
  return engine::Font::Load(engine::PackageFolder() / "assets" / "Fonts" / font.file, font.faceIndex);
}

// An engine label seen by TextInitialiser. Engine labels draw with the font library's
// active language, which EngineFontFollower switches, so the font needs no per-label step.
class EngineLabelTarget : public LocalisedLabel {
 public:
  explicit EngineLabelTarget(engine::Label& label) : label_(label) {}
  std::string GetLabelText() const override { return label_.text; }
  void SetLabelText(const std::string& text) override { label_.SetText(text); }
  void SetLabelFont(const FontAsset&) override {}

 private:
  engine::Label& label_;
};

// While it lives, every language change installs the new language's font in the engine's
// font library and makes that language active.
class EngineFontFollower {
 public:
  EngineFontFollower() {
    token_ = LocalisationManager::AddLanguageChanged([this](const FontAsset& font) { Apply(font); });
  }
  ~EngineFontFollower() { LocalisationManager::RemoveLanguageChanged(token_); }
  EngineFontFollower(const EngineFontFollower&) = delete;
  EngineFontFollower& operator=(const EngineFontFollower&) = delete;

  void Apply(const FontAsset& font) {
    const LocalisationManager* m = LocalisationManager::instance;
    const std::string code = EngineLanguageCode(m ? m->GetDirectoryPrefix() : "");
    if (auto loaded = LoadPackageFont(font)) engine::FontLibrary::Current().SetLanguageFont(code, std::move(loaded));
    engine::FontLibrary::Current().SetActiveLanguage(code);
  }

 private:
  int32_t token_ = 0;
};

}  // namespace ug
