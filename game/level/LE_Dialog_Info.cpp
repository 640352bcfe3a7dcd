/*
 * Turns an information event's record into ready texts and a media path at load, then leaves the
 * showing to the HUD's popup. PostLoad takes the popup and lets it make room, PreRun hands it this
 * event, and the event stays unfinished until FinishedInfo is called. Without a popup, Running
 * finishes the event on its first call.
 */
#include "game/level/LE_Dialog_Info.h"

#include "engine/core/Log.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEHUDHooks.h"
#include "game/level/LEManager.h"
#include "game/localisation/LocalisationManager.h"

namespace ug {

LE_Dialog_Info::LE_Dialog_Info(const GDLEItem& data) : LE(data) {
  iType = static_cast<InfoType>(data.GetI(DIALOG_Info::I_Type));
}

void LE_Dialog_Info::PostLoad() {
  // A record with too few string slots reads as an empty key, which leaves the matching text or
  // media unset.
  auto slot = [this](int idx) -> std::string { return idx < theData->GetSCount() ? theData->GetS(idx) : ""; };
  const std::string key1 = slot(DIALOG_Info::S_TextKey1);
  const std::string key2 = slot(DIALOG_Info::S_TextKey2);
  const std::string spriteKey = slot(DIALOG_Info::S_SpriteKey);
  if (!key1.empty()) {
    text1 = LocalisationManager::Text(key1);
  }
  if (!key2.empty()) {
    text2 = LocalisationManager::Text(key2);
  }
  // The texts are already set here; without a runner, popup_ and both media paths stay empty.
  if (!HasRunner()) {
    return;
  }
  LEEngineHost& host = Runner().Host();
  if (!spriteKey.empty()) {
    // A key the catalogue lacks leaves the picture area empty.
    if (iType == InfoType::VideoExplainer) {
      const GDAssetVideo* videos = host.GetVideoCatalogue();
      if (const std::string* path = videos ? videos->GetAsset(spriteKey) : nullptr) {
        videoClip = *path;
      }
    } else {
      const GDAssetSprite* sprites = host.GetSpriteCatalogue();
      if (const std::string* path = sprites ? sprites->GetAsset(spriteKey) : nullptr) {
        sprite = *path;
      }
    }
  }
  if (LEHUDHooks* hud = Runner().HUD()) {
    popup_ = hud->InfoPopup();
  }
  if (popup_) {
    popup_->MakeRoomFor(*this);
  }
}

void LE_Dialog_Info::PreRun() {
  if (popup_) {
    popup_->InitDialog(this);
  } else {
    engine::LogError("Info popup " + std::to_string(Id()) + " has no popup screen; skipped");
  }
}

void LE_Dialog_Info::Running() {
  if (!popup_) {
    SetStatus(LEStatus::Finished);
  }
}

}  // namespace ug
