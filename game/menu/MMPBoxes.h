#pragma once
// The two generic boxes of the menu: the confirmation box (accept / cancel) and the OK box.
// A press plays the confirm sound, hides the box and then sends its notification once.
#include <functional>
#include <string>

#include "game/menu/MMPane.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace ug {

class MMPConfirmBox : public MMPopup {
 public:
  static constexpr const char* ClassName = "MMPConfirmBox";
  std::function<void()> onAccept, onCancel;
  engine::Label* Title = nullptr;
  engine::Label* Info1 = nullptr;
  engine::Label* Info2 = nullptr;
  engine::GameObject* Info3Scroller = nullptr;
  engine::Label* Info3 = nullptr;
  engine::Button* ButtonApply = nullptr;
  engine::Button* ButtonCancel = nullptr;

  void Init(const std::string& title, const std::string& info1, const std::string& info2,
            std::function<void()> acceptEvent, std::function<void()> cancelEvent, bool useEnFont);
  void Init2(const std::string& title, const std::string& info3, std::function<void()> acceptEvent,
             std::function<void()> cancelEvent);
  void onButtonAccept();
  void onButtonCancel();
};

class MMPOkBox : public MMPopup {
 public:
  static constexpr const char* ClassName = "MMPOkBox";
  std::function<void()> onConfirmed;
  engine::Label* Title = nullptr;
  engine::Label* Info1 = nullptr;
  engine::Label* Info2 = nullptr;
  engine::Button* ButtonOk = nullptr;

  void Init(const std::string& title, const std::string& info1, const std::string& info2,
            std::function<void()> callback, bool useEnFont);
  void OnOkButton();
};

}  // namespace ug
