/*
 * Looks up, appends and erases level, tower and creature records by scanning their vectors for an
 * id. The getters return pointers into the vector and can create a missing record on request. An
 * append or erase can invalidate pointers handed out earlier, so callers must fetch them again.
 */
#include <algorithm>

#include "game/player/PDCollection.h"
#include "game/player/PDLevel.h"

namespace ug {

namespace {
template <class Item>
Item* FindById(std::vector<Item>& list, int32_t id) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Item& i) { return i.Id == id; });
  return it != list.end() ? &*it : nullptr;
}
template <class Item>
bool EraseById(std::vector<Item>& list, int32_t id) {
  // Removes the first match only; later records move down one place, which shifts what pointers to
  // them refer to.
  auto it = std::find_if(list.begin(), list.end(), [&](const Item& i) { return i.Id == id; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

PDLevelItem* PDLevelPack::GetLevel(int32_t levelId, bool createNew) {
  if (PDLevelItem* found = FindById(DataList, levelId)) return found;
  if (!createNew) return nullptr;
  PDLevelItem item;
  item.Id = levelId;
  // A new level record takes this pack's id as its parent.
  item.ParentId = Id;
  item.IsNew = true;
  DataList.push_back(item);
  return &DataList.back();
}

const PDLevelItem* PDLevelPack::GetLevel(int32_t levelId) const {
  // The cast only lets the shared template accept a const list; the search does not modify it.
  return FindById(const_cast<std::vector<PDLevelItem>&>(DataList), levelId);
}

bool PDLevelPack::AnyLevel(bool (*flag)(const PDLevelItem&)) const {
  return std::any_of(DataList.begin(), DataList.end(), flag);
}

PDTowerItem* PDTowerPack::GetTower(int32_t id, bool createNew) {
  if (PDTowerItem* found = FindById(DataList, id)) return found;
  return createNew ? CreateNew(id) : nullptr;
}

// Appends without checking for the id. A duplicate would stay hidden behind the first record,
// since lookups stop there; GetTower calls this only after a miss.
PDTowerItem* PDTowerPack::CreateNew(int32_t id) {
  PDTowerItem item;
  item.Id = id;
  DataList.push_back(item);
  return &DataList.back();
}

bool PDTowerPack::DeleteTower(int32_t id) { return EraseById(DataList, id); }

PDCreatureItem* PDCreaturePack::GetCreature(int32_t id, bool createNew) {
  if (PDCreatureItem* found = FindById(DataList, id)) return found;
  return createNew ? CreateNew(id) : nullptr;
}

PDCreatureItem* PDCreaturePack::CreateNew(int32_t id) {
  PDCreatureItem item;
  item.Id = id;
  DataList.push_back(item);
  return &DataList.back();
}

bool PDCreaturePack::DeleteCreature(int32_t id) { return EraseById(DataList, id); }

}  // namespace ug
