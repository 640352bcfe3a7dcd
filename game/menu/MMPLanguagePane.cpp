/*
 * Builds the language popup and carries a choice of text and voice from tap to stored setting.
 * Create lays out both columns of buttons, whose handlers write textIndex and voiceIndex through
 * SetLanguage and SetVoiceIndex. Both then call Relight, which derives the lit buttons and the
 * visibility of the accept button from these two indices. Confirm loads the chosen language, saves
 * it, closes the popup and then notifies the listeners. An index of -1 means nothing is chosen
 * yet, and Show decides whether the opening counts as a first choice or as a change.
 */
#include "game/menu/MMPLanguagePane.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/player/GameSettings.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/MenuUI.h"
#include "game/services/GameEngineAnalytic.h"
#include "game/ui/VRectTransform.h"

namespace ug {

// The position is the language index: button i shows entry i and passes i on to SetLanguage or
// SetVoiceIndex. Reordering the names alone would make the buttons select other languages than
// they show.
const char* const MMPLanguagePane::LanguageNames[5] = {"English", "日本語", "한국어", "简体中文", "繁體中文"};

namespace {

constexpr float Width = 500, RowH = 66, Gap = 10;

// The heading of a column: localised once a language is in force, a sign before.
std::string Heading(const char* key, const char* sign) {
  const LocalisationManager* loc = LocalisationManager::instance;
  // On a first opening there may be no loaded texts to look the key up in, so the sign is returned
  // instead.
  return loc && loc->IsReady() ? MenuUI::Tr(key) : std::string(sign);
}

}  // namespace

MMPLanguagePane* MMPLanguagePane::Create(engine::GameObject* parent) {
  using namespace MenuUI;
  engine::GameObject* root = Rect("LanguagePane", parent);
  RectOf(root)->Stretch();
  root->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.55f);  // swallows taps behind
  auto* pane = root->AddComponent<MMPLanguagePane>();
  engine::GameObject* box = Panel("Box", root, PanelColour);
  // Six rows, as the voice column is the longer one: 150 + 6 * 76 + 100 = 706.
  const float height = 150 + 6 * (RowH + Gap) + 100;
  RectOf(box)->Place({0.5f, 0.5f}, {Width, height});
  pane->vRT = AddZoom(box, 0.85f, 0.85f, 0.25f, false);
  // The root is switched off when the zoom out has ended; doing it at the start of hiding would
  // cut the animation short.
  pane->vRT->onTransitionOutEnd += [root] { root->SetActive(false); };

  engine::GameObject* title = Rect("Title", box);
  RectOf(title)->Place({0.5f, 1}, {Width - 20, 60}, {0, -14}, {0.5f, 1});
  Text(title, "Text", 30)->text = "Language · 言語 · 언어 · 语言";
  for (int column = 0; column < 2; ++column) {
    // The columns mirror each other about the middle of the box, at -121 and 121 for a width of
    // 500.
    const float x = column == 0 ? -Width / 4 + 4 : Width / 4 - 4;
    engine::GameObject* head = Rect("Heading", box);
    RectOf(head)->Place({0.5f, 1}, {Width / 2 - 24, 50}, {x, -84}, {0.5f, 1});
    engine::Label* h = Text(head, "Text", 26);
    h->color = GoldText;
    (column == 0 ? pane->TextHeading : pane->VoiceHeading) = h;
    const int rows = column == 0 ? 5 : 6;
    for (int i = 0; i < rows; ++i) {
      const bool none = column == 1 && i == 5;
      engine::Label* label = nullptr;
      // The handler outlives the loops, so it takes column, i and none by value; references would
      // dangle by the time of a tap.
      engine::Button* b = Button(column == 0 ? "TextButton" : "VoiceButton", box, ButtonColour, 28,
                                 [pane, column, i, none] {
                                   if (column == 0) {
                                     pane->SetLanguage(i);
                                   } else {
                                     pane->SetVoiceIndex(none ? LocalisationManager::NoVoiceIndex : i);
                                   }
                                 },
                                 &label);
      // Rows go down in steps of 76: row 0 at -140, row 5 at -520.
      RectOf(&b->gameObject())->Place({0.5f, 1}, {Width / 2 - 24, RowH}, {x, -140 - i * (RowH + Gap)}, {0.5f, 1});
      label->text = none ? "—" : LanguageNames[i];
      (column == 0 ? pane->TextButton : pane->VoiceButton).push_back(b);
      (column == 0 ? pane->TextButtonBG : pane->VoiceButtonBG).push_back(b->gameObject().GetComponent<engine::Image>());
    }
  }
  engine::Label* l = nullptr;
  pane->AcceptButton = Button("Accept", box, AccentColour, 32, [pane] { pane->Confirm(); }, &l);
  RectOf(&pane->AcceptButton->gameObject())->Place({0.5f, 0}, {200, 70}, {100, 20}, {0.5f, 0});
  l->text = "OK";
  l->color = DarkText;
  pane->CancelButton = Button("Cancel", box, MutedColour, 28, [pane] { pane->Hide(); }, &l);
  RectOf(&pane->CancelButton->gameObject())->Place({0.5f, 0}, {200, 70}, {-100, 20}, {0.5f, 0});
  MMLocalisedText::Bind(l, "~MenuCancel");
  return pane;
}

void MMPLanguagePane::Show(bool canCancel) {
  firstSelection = !canCancel;
  MenuUI::Show(&CancelButton->gameObject(), canCancel);
  // Alone, the accept button sits in the middle.
  MenuUI::RectOf(&AcceptButton->gameObject())->Place({0.5f, 0}, {200, 70}, {canCancel ? 100.0f : 0.0f, 20}, {0.5f, 0});
  // A change starts from the stored choice. A first choice leaves the indices alone, so they stay
  // at -1 until a button is tapped and Relight keeps the accept button hidden.
  if (canCancel) {
    if (const GameSettings* s = GameSettings::Instance()) {
      textIndex = s->TextIndex();
      voiceIndex = s->VoiceIndex();
    }
  }
  MenuUI::SetText(TextHeading, Heading("~MenuText", "Aa"));
  MenuUI::SetText(VoiceHeading, Heading("~MenuVoice", "♪"));
  Relight();
  ShowPopup();
}

void MMPLanguagePane::Hide() { MMPopup::Hide(); }

void MMPLanguagePane::SetLanguage(int32_t index) {
  textIndex = index;
  // A first choice of text also picks the same voice, so one tap is enough to go on.
  if (firstSelection && voiceIndex < 0) voiceIndex = index;
  Relight();
}

void MMPLanguagePane::SetVoiceIndex(int32_t index) {
  voiceIndex = index;
  Relight();
}

bool MMPLanguagePane::AcceptShown() const { return AcceptButton && AcceptButton->gameObject().activeSelf(); }

void MMPLanguagePane::Relight() {
  for (size_t i = 0; i < TextButtonBG.size(); ++i)
    TextButtonBG[i]->color = static_cast<int32_t>(i) == textIndex ? MenuUI::AccentColour : MenuUI::ButtonColour;
  for (size_t i = 0; i < VoiceButtonBG.size(); ++i) {
    // The "no voice" index matches no position in the list, so its button is found by being the
    // last one.
    const bool lit = static_cast<int32_t>(i) == voiceIndex ||
                     (voiceIndex == LocalisationManager::NoVoiceIndex && i + 1 == VoiceButtonBG.size());
    VoiceButtonBG[i]->color = lit ? MenuUI::AccentColour : MenuUI::ButtonColour;
  }
  MenuUI::Show(&AcceptButton->gameObject(), textIndex != -1 && voiceIndex != -1);
}

void MMPLanguagePane::Confirm() {
  // Both parts are needed: text 2 with voice -1 does nothing and leaves the popup open.
  if (textIndex < 0 || voiceIndex < 0) return;
  GameEngine* ge = GameEngine::Instance();
  LocalisationManager* loc = ge ? ge->Localisation() : LocalisationManager::instance;
  // Loading comes before the settings are touched, so a failed load leaves the stored choice as it
  // was.
  if (loc && !loc->LoadLocalisationData(textIndex, voiceIndex)) {
    // The language could not be read; keep the old choice and the pane open.
    engine::LogError("Language " + std::to_string(textIndex) + " could not be loaded; the choice is not kept");
    return;
  }
  if (GameSettings* s = GameSettings::Instance()) {
    s->SetLanguageIndex(textIndex, voiceIndex);
    s->Save();
  }
  Hide();
  // Listeners are told after loading and saving, so whatever they read back is already the new
  // language.
  LanguageChangeNotificator.Invoke();
  if (loc) GameEngineAnalytic::LanguageSelected(
      loc->SelectionForAnalytics(firstSelection ? "LangSelect1" : "LangSelect2", textIndex, voiceIndex));
}

}  // namespace ug
