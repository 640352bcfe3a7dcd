/*
 * Asks the player a yes or no question over a dimmed canvas and runs the callback that belongs to
 * the answer. Create builds the whole widget tree in code, fills the texts once and stores both
 * callbacks. A press goes through OnYes or OnNo into Answer, which holds the shared rule that the
 * first answer wins.
 */
#include "game/menu/MMPResumeOffer.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/menu/MenuUI.h"

namespace ug {

std::string MMPResumeOffer::PlayTimeText(float seconds) {
  // Rounding comes before the split into units, so 59.6 seconds become 60 and print as 1:00, not
  // 0:60. Negative times count as 0 and give 0:00.
  const long total = std::lround(std::max(0.0f, seconds));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

MMPResumeOffer* MMPResumeOffer::Create(engine::GameObject* canvas, const std::string& levelTitle, int wave,
                                       float playtime, std::function<void()> onYes, std::function<void()> onNo) {
  using namespace MenuUI;
  engine::GameObject* root = Rect("ResumeOffer", canvas);
  RectOf(root)->Stretch();
  root->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.55f);
  auto* offer = root->AddComponent<MMPResumeOffer>();
  offer->onYes_ = std::move(onYes);
  offer->onNo_ = std::move(onNo);
  engine::GameObject* box = Panel("Box", root, PanelColour);
  RectOf(box)->Place({0.5f, 0.5f}, {470, 400});

  engine::GameObject* title = Rect("Title", box);
  RectOf(title)->Place({0.5f, 1}, {430, 70}, {0, -24}, {0.5f, 1});
  offer->Title = Text(title, "Text", 34);
  offer->Title->color = GoldText;
  SetText(offer->Title, Tr("~ResumeTitle"));

  engine::GameObject* info = Rect("Info", box);
  RectOf(info)->Place({0.5f, 1}, {430, 150}, {0, -110}, {0.5f, 1});
  offer->Info = Text(info, "Text", 28);
  SetText(offer->Info, TrF("~ResumeInfo", levelTitle, wave, PlayTimeText(playtime)));

  engine::Label* no = nullptr;
  offer->ButtonNo = Button("No", box, MutedColour, 28, [offer] { offer->OnNo(); }, &no);
  RectOf(&offer->ButtonNo->gameObject())->Place({0.5f, 0}, {200, 80}, {-110, 26}, {0.5f, 0});
  SetText(no, Tr("~ResumeNo"));
  engine::Label* yes = nullptr;
  offer->ButtonYes = Button("Yes", box, AccentColour, 30, [offer] { offer->OnYes(); }, &yes);
  RectOf(&offer->ButtonYes->gameObject())->Place({0.5f, 0}, {200, 80}, {110, 26}, {0.5f, 0});
  yes->color = DarkText;
  SetText(yes, Tr("~ResumeYes"));
  return offer;
}

void MMPResumeOffer::Answer(std::function<void()>& action) {
  // One flag serves both buttons, so a No that follows a Yes does nothing.
  if (answered) {
    return;
  }
  answered = true;
  gameObject().SetActive(false);
  // The callback is moved into a local and runs last, so nothing here touches the offer after it.
  // An empty callback is skipped.
  if (auto f = std::move(action)) {
    f();
  }
}

void MMPResumeOffer::OnYes() {
  Answer(onYes_);
}

void MMPResumeOffer::OnNo() {
  Answer(onNo_);
}

}  // namespace ug
