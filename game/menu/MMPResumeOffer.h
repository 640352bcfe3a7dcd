#pragma once
// The start-up offer to go back into a level the game lost (killed in the background,
// a crash, a flat battery): the level's name, the wave and the play time it had
// reached, and two buttons. Each button answers once, then the offer hides.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Label;
}  // namespace engine

namespace ug {

class MMPResumeOffer : public engine::Component {
 public:
  static constexpr const char* ClassName = "MMPResumeOffer";

  // Builds the offer over `canvas` and shows it.
  static MMPResumeOffer* Create(engine::GameObject* canvas, const std::string& levelTitle, int wave,
                                float playtime, std::function<void()> onYes, std::function<void()> onNo);
  // "1:05" for 65 seconds; hours as "1:02:03".
  static std::string PlayTimeText(float seconds);

  void OnYes();
  void OnNo();

  engine::Label* Title = nullptr;
  engine::Label* Info = nullptr;
  engine::Button* ButtonYes = nullptr;
  engine::Button* ButtonNo = nullptr;
  bool answered = false;

 private:
  std::function<void()> onYes_, onNo_;
  void Answer(std::function<void()>& action);
};

}  // namespace ug
