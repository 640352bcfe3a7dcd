/*
 * Fills the level's pools and then lends their objects out and takes them back. The Preload calls
 * build inactive objects through CreatePooled; AttachTo comes before them, since the runner
 * supplies the host and builders by default and is handed to the creatures and towers. Creatures
 * and towers stay in their per-key list while lent, and the active lists only add a second pointer
 * to them. Bullets and texts instead move between an active and an inactive list. The
 * ForEachActive walks go over copies, so a visit may lend or return objects.
 */
#include "game/creatures/LEManagerPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/data/GDAssetCatalogue.h"
#include "game/creatures/DamageTextSS.h"
#include "game/level/LEEngineHost.h"
#include "game/level/LEManager.h"
#include "game/level/LEPrefabs.h"
#include "game/level/LESpecificData.h"

#include "game/combat/Bullet.h"
#include "game/combat/TowerBase.h"
#include "game/creatures/CreatureBase.h"

namespace ug {

namespace {

// Erases the first match and keeps the order of the rest. The result tells a caller whether the
// item was really lent out, which ReturnBullet and ReturnDamageTextSS use to ignore a second
// return.
template <class T>
bool RemoveFrom(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) {
    return false;
  }
  list.erase(it);
  return true;
}

// A new inactive object of `key` carrying a T, or null (logged) when the key has no
// builder or its object lacks the component.
template <class T>
T* CreatePooled(const LEPrefabs& prefabs, const std::string& key, engine::GameObject* parent,
                const char* what) {
  engine::GameObject* go = prefabs.Create(key, parent);
  if (!go) {
    return nullptr;
  }
  T* component = go->GetComponent<T>();
  if (!component) {
    engine::LogError(std::string("Pool: prefab ") + key + " has no " + what + "; skipped");
    engine::Destroy(go);
    return nullptr;
  }
  // For creatures and towers the inactive object is the mark of being free, so one left active
  // here could not be lent.
  go->SetActive(false);
  return component;
}

}  // namespace

// Reserves room so that the lists need not reallocate during play. The capacities are no limits: a
// larger preload still works and grows the lists.
LEManagerPool::LEManagerPool() {
  activeTowers.reserve(TowerCapacity);
  activeCreatures.reserve(CreatureCapacity);
  activeBullet.reserve(BulletCapacity);
  inactiveBullet.reserve(BulletCapacity);
  activeDamageText.reserve(DamageTextCapacity);
  inactiveDamageText.reserve(DamageTextCapacity);
  // Two depths cover a visit that starts one more walk.
  towerSnapshots_.resize(2);
  creatureSnapshots_.resize(2);
  for (auto& s : towerSnapshots_) {
    s.reserve(TowerCapacity);
  }
  for (auto& s : creatureSnapshots_) {
    s.reserve(CreatureCapacity);
  }
}

void LEManagerPool::Awake() {
  // A runner bound earlier through AttachTo is kept.
  if (theManager) {
    return;
  }
  if (LEManager* manager = GetComponentInParent<LEManager>(true)) {
    AttachTo(manager);
  }
}

void LEManagerPool::AttachTo(LEManager* manager) {
  theManager = manager;
  if (manager) {
    manager->AttachPool(this);
  }
}

LEManagerPool* LEManagerPool::Of(const LEManager* runner) {
  return runner ? dynamic_cast<LEManagerPool*>(runner->lemPool) : nullptr;
}

engine::GameObject* LEManagerPool::PoolObject() {
  return &gameObject();
}

// Falls back in order: the host given, the runner's, then the detached one, so there is a host to
// ask even without a runner.
LEEngineHost& LEManagerPool::Host() const {
  if (host_) return *host_;
  return theManager ? theManager->Host() : LEEngineHost::Detached();
}

const LEPrefabs& LEManagerPool::Prefabs() const {
  // Static because a reference to it is returned.
  static const LEPrefabs none;
  if (prefabs_) return *prefabs_;
  return theManager ? theManager->Prefabs() : none;
}

// ---------------------------------------------------------------- preloading

void LEManagerPool::PreloadTower(int count) {
  // Cleared before the catalogue is looked up, so a level without one ends with empty lists and
  // not with those of an earlier preload.
  allTowers.clear();
  activeTowers.clear();
  const GDAssetPrefab* catalogue = Host().GetPrefabCatalogue();
  if (!catalogue) {
    return;
  }
  const auto towers = catalogue->GetAssetByTag(GDATag::Tower);
  if (!towers) {
    return;
  }
  for (const AssetData_Prefab* asset : *towers) {
    // The key gets its list even if no tower can be built for it; a request then finds an empty
    // list and returns null.
    std::vector<TowerBase*>& list = allTowers[asset->key];
    list.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      TowerBase* tb = CreatePooled<TowerBase>(Prefabs(), asset->key, &gameObject(), "TowerBase");
      if (!tb) {
        // A key that fails once is given up, which avoids the same failure for each remaining
        // copy. The next key is still tried.
        break;
      }
      tb->InitByLEManager(theManager);
      list.push_back(tb);
    }
  }
}

// The count is per projectile key, but all bullets share one free list: three keys and a count of
// 10 give up to 30 bullets.
void LEManagerPool::PreloadBullet(int count) {
  activeBullet.clear();
  inactiveBullet.clear();
  const GDAssetPrefab* catalogue = Host().GetPrefabCatalogue();
  if (!catalogue) {
    return;
  }
  const auto bullets = catalogue->GetAssetByTag(GDATag::Projectile);
  if (!bullets) {
    return;
  }
  engine::GameObject* parent = BulletPool ? BulletPool : &gameObject();
  for (const AssetData_Prefab* asset : *bullets) {
    for (int i = 0; i < count; ++i) {
      Bullet* b = CreatePooled<Bullet>(Prefabs(), asset->key, parent, "Bullet");
      if (!b) {
        break;
      }
      b->Init();
      inactiveBullet.push_back(b);
    }
  }
}

// Builds twice the asked count of each key: a count of 3 gives 6 creatures. The total counts those
// really built, so it falls short when a prefab fails.
void LEManagerPool::PreloadCreature(const engine::OrderedMap<std::string, int32_t>& counts) {
  totalPreloadedCreatures = 0;
  allCreatures.clear();
  activeCreatures.clear();
  for (const auto& [key, count] : counts) {
    std::vector<CreatureBase*>& list = allCreatures[key];
    const int n = 2 * count;
    list.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
      CreatureBase* cb = CreatePooled<CreatureBase>(Prefabs(), key, &gameObject(), "CreatureBase");
      if (!cb) {
        break;
      }
      cb->SetRunner(theManager);
      list.push_back(cb);
      ++totalPreloadedCreatures;
    }
  }
}

void LEManagerPool::PreloadDamageTextSS(int count) {
  activeDamageText.clear();
  inactiveDamageText.clear();
  // TextCamera wins over the level's main camera. With neither, the texts are made all the same
  // and keep their rotation.
  engine::GameObject* cam = TextCamera;
  if (!cam && theManager && theManager->LevelData()) {
    cam = theManager->LevelData()->TheMainCamera;
  }
  for (int i = 0; i < count; ++i) {
    DamageTextSS* text = CreatePooled<DamageTextSS>(Prefabs(), "DamageTextSS", &gameObject(), "DamageTextSS");
    if (!text) {
      break;
    }
    text->Init(cam);
    text->SetPool(this);
    inactiveDamageText.push_back(text);
  }
}

// ---------------------------------------------------------------- creatures

CreatureBase* LEManagerPool::RequestCreatureFromPool(const std::string& key) {
  // Lending does not activate the creature, so it still counts as free until it is shown. A second
  // request for the key before that gives the same creature again.
  std::vector<CreatureBase*>* list = allCreatures.Find(key);
  if (!list) {
    return nullptr;
  }
  for (CreatureBase* cb : *list) {
    if (!cb->gameObject().activeSelf()) {
      // Lent again before its wave showed it: listed once.
      if (std::find(activeCreatures.begin(), activeCreatures.end(), cb) == activeCreatures.end()) {
        activeCreatures.push_back(cb);
      }
      return cb;
    }
  }
  return nullptr;
}

// Deactivating is what frees the creature, and returning it twice does no harm. Its place in the
// towers' target lists is a separate matter, handled by RemoveCreatureFromTowerTargetList.
void LEManagerPool::ReturnCreatureToPool(CreatureBase* cb) {
  if (!cb) {
    return;
  }
  RemoveFrom(activeCreatures, cb);
  cb->gameObject().SetActive(false);
}

LEWaveCreatureHooks* LEManagerPool::RequestCreature(const std::string& prefabKey) {
  return RequestCreatureFromPool(prefabKey);
}

void LEManagerPool::ReturnCreature(LEWaveCreatureHooks* creature) {
  // Hooks that are not a CreatureBase become null here and are ignored.
  ReturnCreatureToPool(dynamic_cast<CreatureBase*>(creature));
}

void LEManagerPool::RemoveCreatureFromTowerTargetList(CreatureBase* cb) {
  // Walks the live list, not a snapshot, so CreatureKilled must not lend or return a tower.
  for (TowerBase* tb : activeTowers) {
    tb->CreatureKilled(cb);
  }
}

namespace {

// Walks a snapshot of `live` (a visit may end a life or start another walk): each
// nesting depth has its own snapshot buffer, kept between walks.
template <class T, class Visit>
void VisitSnapshot(const std::vector<T*>& live, std::vector<std::vector<T*>>& snapshots, size_t& depth,
                   Visit&& visit) {
  // The depth is fixed for this walk while the counter moves on: the outer walk uses buffer 0, one
  // started from its visit uses buffer 1, and a third level grows the list to 3.
  const size_t d = depth;
  if (snapshots.size() <= d) {
    snapshots.resize(d + 1);
  }
  snapshots[d].assign(live.begin(), live.end());
  ++depth;
  // By index: a nested walk may grow the outer list and move the buffers.
  for (size_t i = 0; i < snapshots[d].size(); ++i) {
    // The copy is not updated, so an item returned by an earlier visit is still visited, and one
    // lent during the walk is not.
    visit(*snapshots[d][i]);
  }
  --depth;
}

}  // namespace

void LEManagerPool::ForEachActiveCreature(const std::function<void(LECreatureHooks&)>& visit) {
  VisitSnapshot(activeCreatures, creatureSnapshots_, creatureVisitDepth_,
                [&](CreatureBase& cb) { visit(cb); });
}

// ---------------------------------------------------------------- towers

TowerBase* LEManagerPool::RequestTowerFromPool(const std::string& key, TowerPlacement* tp) {
  (void)tp;
  // Works as for creatures: the tower is listed as active but stays free until its object is
  // activated.
  std::vector<TowerBase*>* list = allTowers.Find(key);
  if (!list) {
    return nullptr;
  }
  for (TowerBase* tb : *list) {
    if (tb && !tb->gameObject().activeSelf()) {
      if (std::find(activeTowers.begin(), activeTowers.end(), tb) == activeTowers.end()) {
        activeTowers.push_back(tb);
      }
      return tb;
    }
  }
  return nullptr;
}

void LEManagerPool::ReturnTowerToPool(TowerBase* tb) {
  if (!tb) {
    return;
  }
  tb->gameObject().SetActive(false);
  RemoveFrom(activeTowers, tb);
}

LETowerHooks* LEManagerPool::GetFreeTower(const std::string& prefabKey) {
  return RequestTowerFromPool(prefabKey, nullptr);
}

void LEManagerPool::ReturnTower(LETowerHooks* tower) {
  ReturnTowerToPool(dynamic_cast<TowerBase*>(tower));
}

// Uses the same test as RequestTowerFromPool without lending, so the two agree as long as nothing
// changes in between.
bool LEManagerPool::HasFreeTower(const std::string& prefabKey) const {
  const std::vector<TowerBase*>* list = allTowers.Find(prefabKey);
  if (!list) {
    return false;
  }
  for (const TowerBase* tb : *list) {
    if (tb && !tb->gameObject().activeSelf()) {
      return true;
    }
  }
  return false;
}

void LEManagerPool::ForEachActiveTower(const std::function<void(LETowerHooks&)>& visit) {
  VisitSnapshot(activeTowers, towerSnapshots_, towerVisitDepth_, [&](TowerBase& tb) { visit(tb); });
}

// ---------------------------------------------------------------- bullets

Bullet* LEManagerPool::RequestBullet() {
  if (inactiveBullet.empty()) {
    engine::LogError("Out of Bullet in Pool - need to preload more");
    return nullptr;
  }
  // Takes the last one, which is the most recently returned, and removes it without shifting the
  // others. The object's active flag is left alone both here and in ReturnBullet.
  Bullet* b = inactiveBullet.back();
  inactiveBullet.pop_back();
  activeBullet.push_back(b);
  return b;
}

void LEManagerPool::ReturnBullet(Bullet* b) {
  // A bullet that is not lent out is ignored; otherwise a double return would list it twice and
  // lend it to two users at once.
  if (!b || !RemoveFrom(activeBullet, b)) {
    return;
  }
  inactiveBullet.push_back(b);
}

// ---------------------------------------------------------------- floating texts

DamageTextSS* LEManagerPool::TakeFreeText() {
  // Running out is silent, unlike with bullets: the number is just not shown.
  if (inactiveDamageText.empty()) {
    return nullptr;
  }
  DamageTextSS* text = inactiveDamageText.back();
  inactiveDamageText.pop_back();
  activeDamageText.push_back(text);
  // The text is active from here on, so the caller must follow with Set, which gives it its
  // content and restarts its timer.
  text->gameObject().SetActive(true);
  return text;
}

void LEManagerPool::AddDamageTextSS(CreatureBase* cb, float damage) {
  // Checked before a text is taken, as one taken and never set would show stale content.
  if (!cb) {
    return;
  }
  if (DamageTextSS* text = TakeFreeText()) {
    text->Set(cb->GetPosition(), cb->Normal(), damage, ColorDmgText, true);
  }
}

void LEManagerPool::AddManaTextSS(CreatureBase* cb, float mana) {
  if (!cb) {
    return;
  }
  if (DamageTextSS* text = TakeFreeText()) {
    text->Set(cb->GetPosition(), cb->Normal(), mana, ColorManaText, false);
  }
}

void LEManagerPool::AddManaTextSS(const engine::Vector3& pos, const engine::Vector3& norm, float mana) {
  if (DamageTextSS* text = TakeFreeText()) {
    text->Set(pos, norm, mana, ColorManaText, false);
  }
}

void LEManagerPool::AddDamageTextSS(const engine::Vector3& pos, const engine::Vector3& norm, float damage) {
  if (DamageTextSS* text = TakeFreeText()) {
    text->Set(pos, norm, damage, ColorDmgText, true);
  }
}

void LEManagerPool::ReturnDamageTextSS(DamageTextSS* dtss) {
  // Guards against a double return, as for bullets. The text has already hidden itself in
  // DamageTextSS::Step.
  if (!dtss || !RemoveFrom(activeDamageText, dtss)) {
    return;
  }
  inactiveDamageText.push_back(dtss);
}

}  // namespace ug
