#pragma once
// The credits pane: the sections of the package's credits file (Menu/credits.json) in
// one list that scrolls by itself after a short wait, pauses while the player drags it,
// and starts again from the top after its end. The build version closes the list.
#include <string>
#include <vector>

#include "game/menu/MMPane.h"

namespace engine {
class Label;
class ScrollRect;
}  // namespace engine

namespace ug {

struct MMCreditsSection {
  std::string Title;               // a text key ("~...") or a name
  std::vector<std::string> Lines;  // the same
};

class MMCreditsPane : public MMPane {
 public:
  static constexpr const char* ClassName = "MMCreditsPane";
  static constexpr const char* CreditsFile = "Menu/credits.json";

  engine::GameObject* ContentTransform = nullptr;
  float ScrollSpeed = 0.025f;  // normalised scroll per second
  float PauseDuration = 5.0f;
  engine::ScrollRect* scroll = nullptr;
  float timerToScroll = 0;
  engine::Label* VersionText = nullptr;
  std::vector<MMCreditsSection> sections;

  // Reads the credits file's sections; false (and why) when it is not a credits list.
  static bool ParseCredits(const std::string& json, std::vector<MMCreditsSection>& out, std::string& error);

  // Builds the scroll view under the pane's own object.
  void Build(float topBarHeight);
  // Reads the credits from the package and fills the list.
  void InitAfterStartup() override;
  void OnFadeInStart() override;
  void Update() override { Move(); }
  void Move();

 private:
  void Fill();
};

}  // namespace ug
