/*
 * Connects an engine label to a TextInitialiser by acting as its text target. Localise writes the
 * key into the label, finds or adds the component, and Bind starts the initialiser.
 */
#include "game/ui/LabelTextInitialiser.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Label.h"

namespace ug {

// Only the base is copied: label and initialiser_ start null, so the copy needs its own Bind.
LabelTextInitialiser::LabelTextInitialiser(const LabelTextInitialiser& other) : engine::Component(other) {}

LabelTextInitialiser::~LabelTextInitialiser() = default;

void LabelTextInitialiser::Bind(engine::Label& l) {
  // Bound again to the same label: the new key on the same initialiser (no new
  // language subscription).
  if (initialiser_ && label == &l) {
    initialiser_->SetKey(l.text);
    return;
  }
  // Must be set before Start, since GetLabelText returns an empty string without a label.
  label = &l;
  initialiser_ = std::make_unique<TextInitialiser>(*this);
  initialiser_->Start();
}

const std::string& LabelTextInitialiser::Key() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  return initialiser_ ? initialiser_->Key() : none;
}

std::string LabelTextInitialiser::GetLabelText() const { return label ? label->text : std::string(); }

void LabelTextInitialiser::SetLabelText(const std::string& text) {
  if (label) label->text = text;
}

LabelTextInitialiser* Localise(engine::Label* label, const std::string& key) {
  if (!label) return nullptr;
  // The key has to be in place before Bind, which reads it from the label's text.
  label->text = key;
  auto* t = label->gameObject().GetComponent<LabelTextInitialiser>();
  if (!t) t = label->gameObject().AddComponent<LabelTextInitialiser>();
  t->Bind(*label);
  return t;
}

}  // namespace ug
