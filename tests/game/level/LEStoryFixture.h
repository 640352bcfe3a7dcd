/*
 * Builds a level runner with hand-made scene data, so story events can be run and then checked
 * through plain fields. BuildLevel creates the runner first, hangs the data object and its
 * children beneath it, and hands the finished data to the runner last. The spots land in one flat
 * list that SpotAt indexes by group and position. AddAvatar needs the runner that BuildLevel made.
 * The avatar finds the runner through its parents and tells it when to show and hide the
 * destination indicator.
 */
#pragma once
// The level runner fixture with what the story events reach for: the level's scene
// data (placement groups of fake spots with a visual at child 0 of child 0, creature
// path objects, the move-here marker) and a fake avatar that walks on command.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/level/LEHooks.h"
#include "game/level/LESpecificData.h"
#include "tests/game/level/LevelRunnerFixture.h"

namespace ugtest {

// Keeps what it is told in public flags for a test to read. A build clears `empty` and nothing
// here sets it again, since SellTower does nothing; a built spot still reports no tower data and
// is not ready.
class FakeSpot : public engine::Component, public ug::LESpotHooks {
 public:
  void OccupiedByAvatar(bool occupied) override { occupiedByAvatar = occupied; }
  void BuildTower(ug::LETowerHooks*, const ug::GDTowerItem&) override { empty = false; }
  void UpgradeTower(const ug::GDTowerItem&) override {}
  void BoostTower() override {}
  void SellTower() override {}
  engine::Vector2 GetGridId() const override { return {0, 0}; }
  engine::Vector3 GetSpotPosition() const override { return gameObject().transform().position(); }
  engine::Vector3 GetSpotUp() const override { return {0, 1, 0}; }
  bool IsEmpty() const override { return empty; }
  bool IsReady() const override { return false; }
  const ug::GDTowerItem* GetTowerData() const override { return nullptr; }
  bool BuildFromPool(const ug::GDTowerItem&) override { return false; }
  void SetLanternPowerUp(bool b) override { powerUp = b; }
  bool HasPowerUp() const override { return powerUp; }
  void MarkAsMoveHere(bool isOn) override { moveHere = isOn; }
  bool HasMoveHere() const override { return moveHere; }
  engine::Collider* GetCollider() const override { return nullptr; }

  bool empty = true, occupiedByAvatar = false, powerUp = false, moveHere = false;
};

// Walks to a spot in `walkFrames` frames (0: never arrives by itself).
class FakeAvatar : public engine::Component, public ug::LEAvatarHooks {
 public:
  void LevelInitialise(ug::CylinderNavGrid*) override {}
  void ShowOnScene() override { shown = true; }
  void HideFromScene() override { shown = false; }
  bool GotoTowerPlacement(ug::LESpotHooks* tp) override {
    current = tp;
    sentTo.push_back(tp);
    // Restarts the countdown, so a second order given mid-walk takes the full time again.
    // `current` already names the new spot at this point, before arrival.
    framesLeft = walkFrames;
    if (ug::LEManager* r = gameObject().GetComponentInParent<ug::LEManager>(true)) r->ShowDestinationIndicator({0, 0, 0}, {0, 1, 0});
    return true;
  }
  float GetCummulativeDistanceTravelled() const override { return 0; }
  ug::LESpotHooks* GetCurrentTowerPlacement() const override { return current; }
  void Update() override {
    // Counts down one per update: with walkFrames 3 the indicator is hidden on the third Update.
    // The first test keeps an avatar that stands still, or has walkFrames 0, from hiding it.
    if (framesLeft > 0 && --framesLeft == 0) {
      if (ug::LEManager* r = gameObject().GetComponentInParent<ug::LEManager>(true)) r->HideDestinationIndicator();
    }
  }

  bool shown = false;
  int walkFrames = 3;
  int framesLeft = 0;
  ug::LESpotHooks* current = nullptr;
  std::vector<ug::LESpotHooks*> sentTo;
};

class StoryTest : public LevelRunnerTest {
 protected:
  // The runner with level data: `groups` placement groups of `spots` spots each and
  // `paths` creature path objects.
  ug::LEManager& BuildLevel(std::vector<ug::GDLEItem> records, int groups = 1, int spots = 4, int paths = 1) {
    ug::LEManager& r = Build(std::move(records));
    engine::GameObject* dataObject = world.CreateGameObject("LevelData", &r.transform());
    data = dataObject->AddComponent<ug::LESpecificData>();
    for (int g = 0; g < groups; ++g) {
      engine::GameObject* group =
          world.CreateGameObject("TowerGroup" + std::to_string(g), &dataObject->transform());
      for (int s = 0; s < spots; ++s) {
        engine::GameObject* spot = world.CreateGameObject("Spot" + std::to_string(s), &group->transform());
        // The position depends on the index within the group alone, so spot 2 of every group is
        // given (2, 1, 0).
        spot->transform().SetPosition(engine::Vector3(static_cast<float>(s), 1, 0));
        spotList.push_back(spot->AddComponent<FakeSpot>());
        engine::GameObject* holder = world.CreateGameObject("Holder", &spot->transform());
        // Filled in step with spotList: the same index gives a spot and its visual.
        visuals.push_back(&world.CreateGameObject("Visual", &holder->transform())->transform());
      }
      data->TheTowerGroup.push_back(group);
    }
    for (int p = 0; p < paths; ++p)
      data->TheCreaturePathGroup.push_back(
          world.CreateGameObject("EnemyPath" + std::to_string(p), &dataObject->transform()));
    data->TheTPMarker = world.CreateGameObject("TPMarker", &dataObject->transform());
    data->TheCreaturePathWalker = world.CreateGameObject("Walker", &dataObject->transform());
    // Comes after the groups, paths and markers are filled in, so the runner is never handed
    // half-built data.
    r.SetLevelData(data);
    return r;
  }
  // Call after BuildLevel or Build: the avatar is parented to the runner, which is also how it
  // finds the runner later.
  FakeAvatar& AddAvatar() {
    avatar = world.CreateGameObject("Ula", &runner->transform())->AddComponent<FakeAvatar>();
    runner->avatarService = avatar;
    return *avatar;
  }
  // The cast is unchecked: the id must exist in the list and T must be the event's real type.
  template <class T>
  T& Event(int32_t id) {
    return *static_cast<T*>(runner->List().GetLE(id));
  }
  // `spotsPerGroup` must equal the `spots` given to BuildLevel. With 4 per group, SpotAt(1, 2)
  // reads entry 1 * 4 + 2 = 6; there is no bounds check.
  FakeSpot& SpotAt(int group, int idx, int spotsPerGroup = 4) {
    return *spotList[static_cast<size_t>(group * spotsPerGroup + idx)];
  }

  ug::LESpecificData* data = nullptr;
  std::vector<FakeSpot*> spotList;
  std::vector<engine::Transform*> visuals;
  FakeAvatar* avatar = nullptr;
};

}  // namespace ugtest
