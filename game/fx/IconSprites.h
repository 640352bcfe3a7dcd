#pragma once
// The inline icons of rich text (<sprite=N>), drawn procedurally into one atlas:
// 2 gold coin, 4 energy bolt, 5 paper sheet, 6 trunk heart, 7 spirit mana,
// 8 wave banner, 9 dot (white, for tinting), 31 video (play button). Other indices are empty.
#include <memory>

namespace engine {
struct SpriteAsset;
}

namespace ug {

struct IconSprites {
  static constexpr int Gold = 2;
  static constexpr int Energy = 4;
  static constexpr int Paper = 5;
  static constexpr int Heart = 6;
  static constexpr int Mana = 7;
  static constexpr int Wave = 8;
  static constexpr int Dot = 9;
  static constexpr int Video = 31;
  static std::shared_ptr<engine::SpriteAsset> Build();
};

}  // namespace ug
