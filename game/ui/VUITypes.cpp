/*
 * Turns a visibility rule into at most one change on an object, and does nothing for a null
 * object.
 */
#include "game/ui/VUITypes.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace ug::VUI {

void VHelperFunction::SetVisibilityOnStartHide(engine::GameObject* object, VUVisibilityOnStartHide type) {
  if (!object) {
    return;
  }
  switch (type) {
    case VUVisibilityOnStartHide::EnableGameObject:
      object->SetActive(true);
      break;
    case VUVisibilityOnStartHide::DisableGameObject:
      object->SetActive(false);
      break;
    case VUVisibilityOnStartHide::EnableCanvas:
    case VUVisibilityOnStartHide::DisableCanvas:
      // The object's own active flag is left alone here, and an object without a canvas is not
      // changed.
      if (auto* canvas = object->GetComponent<engine::Canvas>()) {
        canvas->SetEnabled(type == VUVisibilityOnStartHide::EnableCanvas);
      }
      break;
    case VUVisibilityOnStartHide::Default:
      break;
  }
}

}  // namespace ug::VUI
