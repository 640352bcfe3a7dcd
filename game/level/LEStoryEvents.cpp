// The level's control and story events: camera limits, path reveals, placement
// spots, move-here challenges, tower menu masks, screen fades, dialogues, info
// popups, cutscenes and item unlocks.
#include "game/level/LEFactory.h"
#include "game/level/LE_Cutscene.h"
#include "game/level/LE_Dialog_Info.h"
#include "game/level/LE_Dialog_TalkingHead.h"
#include "game/level/LE_ItemUnlock.h"
#include "game/level/LE_Level_CreaturePath.h"
#include "game/level/LE_Level_CylinderCamera.h"
#include "game/level/LE_Level_TowerPlacement.h"
#include "game/level/LE_Level_TowerPlacementControl.h"
#include "game/level/LE_Level_TowerPlacementMoveHere.h"
#include "game/level/LE_UI_Fade.h"

namespace ug {

void RegisterStoryEvents(LEFactory& events) {
  events.Register<LE_Level_CylinderCamera>(GDLEType::LEVEL_CylinderCamera);
  events.Register<LE_Level_TowerPlacement>(GDLEType::LEVEL_TowerPlacement);
  events.Register<LE_Level_CreaturePath>(GDLEType::LEVEL_CreaturePath);
  events.Register<LE_Level_TowerPlacementMoveHere>(GDLEType::LEVEL_TowerPlacementMoveHere);
  events.Register<LE_Level_TowerPlacementControl>(GDLEType::LEVEL_TowerPlacementControl);
  events.Register<LE_Cutscene>(GDLEType::CUTSCENE);
  events.Register<LE_Dialog_TalkingHead>(GDLEType::DIALOG_TalkingHead);
  events.Register<LE_Dialog_Info>(GDLEType::DIALOG_Info);
  events.Register<LE_UI_Fade>(GDLEType::UI_Fade);
  events.Register<LE_ItemUnlock>(GDLEType::ITEM_Unlock);
}

}  // namespace ug
