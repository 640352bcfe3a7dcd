/*
 * Turns a JSON list of titled sections into a column of labels and rolls it from top to bottom in
 * a loop. Build lays out an empty scroll view, InitAfterStartup reads and parses the file and has
 * Fill add the labels, and after that Move runs each frame. Fade-in and Move share timerToScroll:
 * while it is not negative the list stands still, below zero it rolls. Scroll positions are
 * normalised, 1 being the top and 0 the bottom.
 */
#include "game/menu/MMCreditsPane.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/ApplicationInfo.h"
#include "game/menu/MenuUI.h"

namespace ug {

namespace {

using namespace MenuUI;
using engine::GameObject;

// A line of the list: a text key follows the language, a name is shown as written.
engine::Label* Line(GameObject* content, const std::string& text, float size, engine::Color colour, float height) {
  GameObject* go = Rect("Line", content);
  RectOf(go)->SetSizeDelta({480, height});
  engine::Label* l = go->AddComponent<engine::Label>();
  l->fontSize = size;
  l->alignH = engine::TextAlignH::Center;
  l->alignV = engine::TextAlignV::Middle;
  l->color = colour;
  // Labels take no part in hit tests, so a drag that starts on text still reaches the view behind
  // it.
  l->raycastTarget = false;
  if (!text.empty() && text[0] == '~') {
    MMLocalisedText::Bind(l, text);
  } else {
    l->text = text;
  }
  return l;
}

}  // namespace

// All or nothing for sections: one without a string Title fails the whole list and leaves out
// empty. Lines is lenient: it may be missing, and entries that are not strings are skipped.
bool MMCreditsPane::ParseCredits(const std::string& json, std::vector<MMCreditsSection>& out, std::string& error) {
  out.clear();
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is caught by the check below.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("Sections") || !j["Sections"].is_array()) {
    error = "not a credits list ({\"Sections\": [...]})";
    return false;
  }
  for (const auto& s : j["Sections"]) {
    if (!s.is_object() || !s.contains("Title") || !s["Title"].is_string()) {
      error = "a section needs a Title";
      out.clear();
      return false;
    }
    MMCreditsSection section;
    section.Title = s["Title"].get<std::string>();
    if (s.contains("Lines") && s["Lines"].is_array()) {
      for (const auto& line : s["Lines"])
        if (line.is_string()) section.Lines.push_back(line.get<std::string>());
    }
    out.push_back(std::move(section));
  }
  return true;
}

void MMCreditsPane::Build(float topBarHeight) {
  GameObject* view = Rect("Scroll", &gameObject());
  RectOf(view)->Stretch(0, 16, 0, topBarHeight + 72);
  view->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.001f);  // catches drags
  view->AddComponent<engine::RectMask>();
  scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  ContentTransform = Rect("Content", view);
  engine::RectTransform* crt = RectOf(ContentTransform);
  // Pinned to the view's top edge with the pivot at the top, so the content grows downwards as
  // lines are added.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->offsetMin = {0, 0};
  crt->offsetMax = {0, 0};
  auto* stack = ContentTransform->AddComponent<engine::VerticalLayoutGroup>();
  stack->childAlignment = engine::TextAnchor::UpperCenter;
  stack->childForceExpandWidth = false;
  stack->childForceExpandHeight = false;
  stack->padding.top = 30;
  stack->padding.bottom = 60;
  // Takes the content's height from its lines, which gives the scroll view its range.
  ContentTransform->AddComponent<engine::ContentSizeFitter>()->fitVertical = true;
  scroll->content = crt;
}

void MMCreditsPane::InitAfterStartup() {
  // The scroll view is the content's grandparent.
  if (!scroll && ContentTransform && ContentTransform->parent())
    scroll = ContentTransform->parent()->GetComponent<engine::ScrollRect>();
  // Content that already has children is left alone, so a second call does not double the list.
  if (!ContentTransform || !ContentTransform->transform().children().empty()) return;
  const auto file = engine::ResolvePackageUrl(engine::PackageUrl(CreditsFile));
  const auto text = file ? engine::ReadTextFile(*file) : std::nullopt;
  std::string error;
  if (!text) {
    engine::LogWarning(std::string("Credits: ") + CreditsFile + " is not in the package");
  } else if (!ParseCredits(*text, sections, error)) {
    engine::LogError(std::string("Credits: ") + CreditsFile + ": " + error);
  }
  // Also runs when the file is missing or rejected: sections is then empty and the pane still
  // shows the version.
  Fill();
}

// Only appends; the check for empty content is made by the caller.
void MMCreditsPane::Fill() {
  for (const MMCreditsSection& s : sections) {
    Line(ContentTransform, s.Title, 28, GoldText, 56);
    for (const std::string& line : s.Lines) Line(ContentTransform, line, 24, TextColour, 38);
    Line(ContentTransform, "", 12, TextColour, 30);  // a gap
  }
  Line(ContentTransform, "~CreditsVersion", 28, GoldText, 56);
  VersionText = Line(ContentTransform, "", 24, TextColour, 38);
  auto* version = VersionText->gameObject().AddComponent<ApplicationInfo>();
  version->InfoType = InfoTypeID::Version;
  version->label = VersionText;
}

void MMCreditsPane::OnFadeInStart() {
  if (scroll) {
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1);
  }
  // Opening the pane waits half the pause, 2.5 seconds by default, against the full 5 after the
  // player lets go.
  timerToScroll = PauseDuration * 0.5f;
}

void MMCreditsPane::Move() {
  if (!scroll) return;
  const float dt = engine::Time::unscaledDeltaTime();
  // A list the player holds or flings waits; left alone it counts down, then rolls.
  if (scroll->isDragging() || scroll->velocity != engine::Vector2(0.0f)) {
    timerToScroll = PauseDuration;
    return;
  }
  timerToScroll -= dt;
  // While rolling, the timer simply runs further below zero, so this test keeps letting each frame
  // through.
  if (timerToScroll >= 0) return;
  // Speed is a share of the whole range: at 0.025 per second a pass takes 40 seconds whatever the
  // length, so a longer list moves faster.
  const float pos = scroll->verticalNormalizedPosition() - dt * ScrollSpeed;
  // Past the end the list jumps to the top and waits there again before the next pass.
  if (pos < 0) {
    scroll->SetVerticalNormalizedPosition(1);
    timerToScroll = PauseDuration * 0.5f;
    return;
  }
  scroll->SetVerticalNormalizedPosition(pos);
}

}  // namespace ug
