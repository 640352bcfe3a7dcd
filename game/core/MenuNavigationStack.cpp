/*
 * Keeps pane records in a fixed array with `index` at the top one; the constructor pushes the
 * first, and Pop stops there.
 */
#include "game/core/MenuNavigationStack.h"

namespace ug {

MenuNavigationStack::MenuNavigationStack() { Push(MenuPane::MainMenuPane, -1); }

void MenuNavigationStack::Push(MenuPane pane, int32_t levelPackId) {
  if (index >= StackSize - 1) return;
  ++index;
  stack[static_cast<size_t>(index)] = {pane, levelPackId};
}

MenuPaneInfo MenuNavigationStack::Pop() {
  if (index > 0) --index;
  return stack[static_cast<size_t>(index)];
}

}  // namespace ug
