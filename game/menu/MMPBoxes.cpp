/*
 * Fills the confirmation and OK boxes and answers their buttons. An Init call sets the texts,
 * stores the callbacks and enables the buttons; a press disables them again, hides the box and
 * runs the matching callback. A box therefore needs a new Init call before it can answer another
 * press.
 */
#include "game/menu/MMPBoxes.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/menu/MainMenu2.h"
#include "game/menu/MenuUI.h"

namespace ug {

namespace {
// The fixed text of the targeted-advertising consent box.
constexpr const char* ConsentTitle = "User Consent";
constexpr const char* ConsentText =
    "Hi There!\nBelow you can either Opt-In, or Opt-Out of targeted advertising.\nWe send your device advertising ID "
    "to the AD networks, by opting out, this data is anonymized.\n\nYou can change this setting anytime in "
    "(Settings > Advanced > Targeted Ad)";
}  // namespace

void MMPConfirmBox::Init(const std::string& title, const std::string& info1, const std::string& info2,
                         std::function<void()> acceptEvent, std::function<void()> cancelEvent, bool /*useEnFont*/) {
  // Labels draw with the font library, which covers English in every language's font.
  MenuUI::SetText(Title, title);
  MenuUI::SetText(Info1, info1);
  MenuUI::SetText(Info2, info2);
  // Init2 hides these two labels and shows the scroller, so a box used both ways has to be
  // switched back here.
  MenuUI::Show(&Info1->gameObject(), true);
  MenuUI::Show(&Info2->gameObject(), true);
  MenuUI::Show(Info3Scroller, false);
  onAccept = std::move(acceptEvent);
  onCancel = std::move(cancelEvent);
  MenuUI::SetInteractable(ButtonApply, true);
  MenuUI::SetInteractable(ButtonCancel, true);
}

void MMPConfirmBox::Init2(const std::string& title, const std::string& info3, std::function<void()> acceptEvent,
                          std::function<void()> cancelEvent) {
  // The literal title "null" selects the built-in consent texts, and info3 is then ignored.
  const bool fixed = title == "null";
  MenuUI::SetText(Title, fixed ? ConsentTitle : title);
  MenuUI::SetText(Info3, fixed ? ConsentText : info3);
  MenuUI::Show(&Info1->gameObject(), false);
  MenuUI::Show(&Info2->gameObject(), false);
  MenuUI::Show(Info3Scroller, true);
  onAccept = std::move(acceptEvent);
  onCancel = std::move(cancelEvent);
  MenuUI::SetInteractable(ButtonApply, true);
  MenuUI::SetInteractable(ButtonCancel, true);
}

void MMPConfirmBox::onButtonAccept() {
  // The flag lets one press through per Init: both buttons are disabled below, so a second tap, or
  // a tap on the other button while the box is closing, stops here.
  if (!ButtonApply->interactable) return;
  if (menu) menu->PlayConfirm();
  MenuUI::SetInteractable(ButtonApply, false);
  MenuUI::SetInteractable(ButtonCancel, false);
  Hide();
  // The callback is moved into a local after the box is hidden, so it may call Init on this same
  // box without replacing the function that is running. An empty callback is skipped.
  if (auto f = std::move(onAccept)) f();
}

// Mirrors onButtonAccept, including the confirm sound, but runs onCancel.
void MMPConfirmBox::onButtonCancel() {
  if (!ButtonCancel->interactable) return;
  if (menu) menu->PlayConfirm();
  MenuUI::SetInteractable(ButtonApply, false);
  MenuUI::SetInteractable(ButtonCancel, false);
  Hide();
  if (auto f = std::move(onCancel)) f();
}

void MMPOkBox::Init(const std::string& title, const std::string& info1, const std::string& info2,
                    std::function<void()> callback, bool /*useEnFont*/) {
  MenuUI::SetText(Title, title);
  MenuUI::SetText(Info1, info1);
  MenuUI::SetText(Info2, info2);
  onConfirmed = std::move(callback);
  MenuUI::SetInteractable(ButtonOk, true);
}

void MMPOkBox::OnOkButton() {
  if (!ButtonOk->interactable) return;
  if (menu) menu->PlayConfirm();
  MenuUI::SetInteractable(ButtonOk, false);
  Hide();
  // As in the confirmation box, the local copy lets the callback set up this box again.
  if (auto f = std::move(onConfirmed)) f();
}

}  // namespace ug
