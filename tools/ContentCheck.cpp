/*
 * Checks the loaded records against each other and against the fixed key lists below, and reports
 * what does not fit as lines of text. A Checker goes through catalogues, tables, packs and
 * scripts, adding to the caller's problem list and carrying on, so one run shows many faults. The
 * later functions supply the fixed keys, the cutscenes and the text keys that the content uses,
 * which the language steps need as well. The public checks return true when they added nothing to
 * the list, whatever it held before.
 */
#include "tools/ContentCheck.h"

#include "game/audio/AudioKeys.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/data/GDHelper.h"
#include "game/data/GDManager.h"
#include "game/data/GDTypes.h"
#include "game/localisation/LanguageFiles.h"

#include "tools/SoundBuild.h"
#include "tools/nav/LevelSceneBaker.h"

namespace ug::tools {

namespace {

std::string Str(int64_t v) { return std::to_string(v); }

// Holds references to the content and the problem list, so both must outlive it; CheckContent uses
// it as a temporary for a single Run.
class Checker {
 public:
  // Reads the cutscene file here, once, and passes the problem list along, so faults in that file
  // are reported by this pass. ContentTextKeys reads it again without a list and so does not
  // repeat them.
  Checker(const Content& c, std::vector<std::string>& problems)
      : c_(c), problems_(problems), cutscenes_(CutsceneSources(c.root, &problems)) {}

  // No step uses the results of an earlier one: each looks things up in the loaded lists directly.
  // The order therefore only decides the order of the messages.
  void Run() {
    CheckCatalogues();
    CheckTowers();
    CheckCreatures();
    CheckLanterns();
    CheckCombos();
    CheckPacks();
    CheckEvents();
  }

 private:
  void Problem(const std::string& file, const std::string& record, const std::string& what) {
    problems_.push_back(file + ": " + record + ": " + what);
  }

  template <class Cat>
  void CheckCatalogue(const Sourced<Cat>& cat, const char* kind) {
    // The first entry with a key is accepted and each later one reported, so a key used three
    // times gives two problems. Empty keys get their own message and do not count as duplicates.
    std::set<std::string> seen;
    for (const auto& entry : cat.data.AssetList) {
      if (entry.key.empty()) Problem(cat.file, kind, "entry without a key");
      else if (!seen.insert(entry.key).second) Problem(cat.file, std::string(kind) + " \"" + entry.key + "\"", "duplicate key");
    }
  }

  // An exact, case-sensitive match by walking the list.
  template <class Cat>
  static bool Has(const Sourced<Cat>& cat, const std::string& key) {
    return std::any_of(cat.data.AssetList.begin(), cat.data.AssetList.end(),
                       [&](const auto& e) { return e.key == key; });
  }

  // The caller does the lookup and passes in the result, so prefabs, sprites and clips share one
  // wording that ends with the catalogue file to correct.
  void NeedKey(bool present, const std::string& file, const std::string& record, const std::string& what,
               const std::string& key, const std::string& catalogue) {
    if (!present) Problem(file, record, what + " \"" + key + "\" is not in " + catalogue);
  }
  void NeedPrefab(const std::string& file, const std::string& record, const char* what, const std::string& key) {
    NeedKey(Has(c_.prefabs, key), file, record, what, key, c_.prefabs.file);
  }
  void NeedSprite(const std::string& file, const std::string& record, const char* what, const std::string& key) {
    NeedKey(Has(c_.sprites, key), file, record, what, key, c_.sprites.file);
  }

  void CheckCatalogues() {
    CheckCatalogue(c_.prefabs, "prefab");
    CheckCatalogue(c_.sprites, "sprite");
    CheckCatalogue(c_.audio, "audio");
    CheckCatalogue(c_.video, "video");
    CheckCatalogue(c_.curves, "curve set");
    // These keys come from the lists at the end of the file and not from a record, so nothing else
    // here would notice if one were dropped from a catalogue.
    for (const auto& key : FixedAssetKeys::Prefabs()) NeedPrefab(c_.prefabs.file, "fixed keys", "template", key);
    for (const auto& key : FixedAssetKeys::Sprites()) NeedSprite(c_.sprites.file, "fixed keys", "sprite", key);
    for (const auto& key : FixedAssetKeys::Audio())
      NeedKey(Has(c_.audio, key), c_.audio.file, "fixed keys", "clip", key, c_.audio.file);
    for (const auto& set : FixedAssetKeys::CurveSets()) {
      // With duplicate keys the last entry is the one examined; the duplicate itself has been
      // reported above.
      const AssetData_AnimCurveSet* found = nullptr;
      for (const auto& e : c_.curves.data.AssetList)
        if (e.key == set.key) found = &e;
      const std::string record = std::string("curve set \"") + set.key + "\"";
      if (!found) {
        Problem(c_.curves.file, record, "missing");
        continue;
      }
      // The counts are minimums. A set that needs 2 curves may hold 3, but not 1.
      if (found->GetCurveCount() < set.curves)
        Problem(c_.curves.file, record, "needs " + Str(set.curves) + " curves, has " + Str(found->GetCurveCount()));
      if (found->GetFloatCount() < set.floats)
        Problem(c_.curves.file, record, "needs " + Str(set.floats) + " floats, has " + Str(found->GetFloatCount()));
      // Names and values are parallel lists, so each pair must have the same length.
      if (found->CurveNameList.size() != found->CurveList.size() || found->FloatNameList.size() != found->FloatList.size())
        Problem(c_.curves.file, record, "every curve and float needs a name");
    }
    // One tagged template of each kind is enough, whatever its key.
    bool prefabTower = false, prefabProjectile = false;
    for (const auto& e : c_.prefabs.data.AssetList) {
      prefabTower = prefabTower || e.tag == GDATag::Tower;
      prefabProjectile = prefabProjectile || e.tag == GDATag::Projectile;
    }
    if (!prefabTower) Problem(c_.prefabs.file, "tags", "no template tagged Tower");
    if (!prefabProjectile) Problem(c_.prefabs.file, "tags", "no template tagged Projectile");
  }

  void CheckTowers() {
    const auto& f = c_.towers.file;
    std::set<int32_t> ids;
    for (const auto& t : c_.towers.data.towerList) {
      const std::string rec = "tower " + Str(t.Id);
      if (!ids.insert(t.Id).second) Problem(f, rec, "duplicate id");
      // The id carries the level: an id ending in 03 must have Level 3. Together with the range
      // check below, valid ids end in 01 to 05.
      if (t.Id % 100 != t.Level) Problem(f, rec, "the last two digits of the id must be its Level " + Str(t.Level));
      if (t.Level < 1 || t.Level > 5) Problem(f, rec, "Level must be 1 to 5");
      NeedPrefab(f, rec, "PrefabKey", t.PrefabKey);
      NeedSprite(f, rec, "SpriteKey", t.SpriteKey);
      if (t.ReloadTime <= 0) Problem(f, rec, "ReloadTime must be above 0");
    }
    // The base code is itself the first level's id, since 0 to 4 is added while ids end in 01 to
    // 05. If a kind's base were 101, towers 101 to 105 would have to exist.
    for (int32_t base : {HardedBaseTowerCode::Peashooter, HardedBaseTowerCode::Slow, HardedBaseTowerCode::Cannon,
                         HardedBaseTowerCode::Poison, HardedBaseTowerCode::Chain})
      for (int level = 0; level < 5; ++level)
        if (!ids.count(base + level)) Problem(f, "tower " + Str(base + level), "missing (every kind has five levels)");
  }

  void CheckCreatures() {
    const auto& f = c_.creatures.file;
    std::set<int32_t> ids;
    for (const auto& cr : c_.creatures.data.creatureList) {
      const std::string rec = "creature " + Str(cr.Id);
      if (!ids.insert(cr.Id).second) Problem(f, rec, "duplicate id");
      NeedPrefab(f, rec, "PrefabKey", cr.PrefabKey);
      // PropKey is optional, so it is looked up only when set; PrefabKey and SpriteKey are
      // required, and an empty one is reported unless the catalogue has an entry with an empty
      // key.
      if (!cr.PropKey.empty()) NeedPrefab(f, rec, "PropKey", cr.PropKey);
      NeedSprite(f, rec, "SpriteKey", cr.SpriteKey);
      if (cr.HP <= 0) Problem(f, rec, "HP must be above 0");
      if (cr.ElementalType < 0 || cr.ElementalType > 4) Problem(f, rec, "unknown ElementalType " + Str(cr.ElementalType));
      if (cr.Ability1 < 0 || cr.Ability1 > 8) Problem(f, rec, "unknown Ability1 " + Str(cr.Ability1));
    }
  }

  void CheckLanterns() {
    const auto& f = c_.lanterns.file;
    std::set<int32_t> ids;
    for (const auto& l : c_.lanterns.data.lanternList) {
      const std::string rec = "lantern " + Str(l.Id);
      if (!ids.insert(l.Id).second) Problem(f, rec, "duplicate id");
      NeedSprite(f, rec, "SpriteKey", l.SpriteKey);
      NeedPrefab(f, rec, "PrefabKey", l.PrefabKey);
      // Slots, the pause menu and rewards show a lantern by its id; the avatar carries it by id.
      NeedSprite(f, rec, "sprite of the lantern id", Str(l.Id));
      // Here the id written as text is itself the catalogue key: lantern 12 needs a sprite "12"
      // and a prefab "12" besides those named by its SpriteKey and PrefabKey.
      NeedPrefab(f, rec, "avatar template of the lantern id", Str(l.Id));
      if (l.ElementLevel < 0 || l.ElementLevel > 3) Problem(f, rec, "ElementLevel must be 0 to 3");
      if (l.UpgradeRequiredType < 0 || l.UpgradeRequiredType > 3) Problem(f, rec, "unknown UpgradeRequiredType");
      // Equal limits are allowed; only a maximum below the minimum is reported.
      if (l.UpgradeMax < l.UpgradeMin) Problem(f, rec, "UpgradeMax below UpgradeMin");
    }
  }

  bool HasLantern(int32_t id) const {
    const auto& list = c_.lanterns.data.lanternList;
    return std::any_of(list.begin(), list.end(), [&](const auto& l) { return l.Id == id; });
  }
  bool HasTower(int32_t id) const {
    const auto& list = c_.towers.data.towerList;
    return std::any_of(list.begin(), list.end(), [&](const auto& t) { return t.Id == id; });
  }
  bool HasCreature(int32_t id) const {
    const auto& list = c_.creatures.data.creatureList;
    return std::any_of(list.begin(), list.end(), [&](const auto& t) { return t.Id == id; });
  }

  void CheckCombos() {
    const auto& f = c_.combos.file;
    std::set<int32_t> ids;
    for (const auto& combo : c_.combos.data.comboList) {
      const std::string rec = "combo " + Str(combo.Id);
      if (!ids.insert(combo.Id).second) Problem(f, rec, "duplicate id");
      // With the wrong number of slots the remaining rules would only add noise, so the
      // combination is left after this one message.
      if (combo.Slots.size() != GDLanternComboItem::MaxSlot) {
        Problem(f, rec, "Slots must hold five entries");
        continue;
      }
      // Unused slots hold -1 and therefore sort to the front, as in -1, -1, 3, 7, 12.
      if (!std::is_sorted(combo.Slots.begin(), combo.Slots.end())) Problem(f, rec, "Slots must be ascending (-1 first)");
      const int count = GDHelper::CountLanternArr(combo.Slots);
      // The upper limit of five needs no test here, since the slot count has been checked already.
      if (count < 2) Problem(f, rec, "a combination needs two to five lanterns");
      std::set<int32_t> inCombo;
      for (int32_t id : combo.Slots) {
        if (id < 0) {
          if (id != -1) Problem(f, rec, "unused slots hold -1");
          continue;
        }
        if (!HasLantern(id)) Problem(f, rec, "lantern " + Str(id) + " is not in " + c_.lanterns.file);
        // Sorting does not rule out repeats: -1, -1, -1, 4, 4 is ascending but names lantern 4
        // twice.
        if (!inCombo.insert(id).second) Problem(f, rec, "lantern " + Str(id) + " appears twice");
      }
    }
  }

  // Shared by packs and levels, which carry the same three reward fields. What the codes mean
  // depends on the type, so they are checked per type, and for None and PaperGold they are not
  // looked at.
  void CheckReward(const std::string& file, const std::string& rec, int32_t type, int32_t code1, int32_t code2) {
    switch (static_cast<RewardType>(type)) {
      case RewardType::None:
      case RewardType::PaperGold: break;
      case RewardType::Energy:
        // Both codes may be used, and 0 or -1 marks an empty one. The pair 250 and 0 passes; 250
        // and 400 gives one problem, for 400.
        for (int32_t code : {code1, code2})
          if (code != 0 && code != -1 && (code < 200 || code > 399))
            Problem(file, rec, "energy reward code " + Str(code) + " is not in 200 to 399");
        break;
      case RewardType::Lantern:
        // Only the first code names the lantern; the second is not read for this type.
        if (!HasLantern(code1)) Problem(file, rec, "reward lantern " + Str(code1) + " is not in " + c_.lanterns.file);
        break;
      default: Problem(file, rec, "unknown RewardType " + Str(type));
    }
  }

  // Goes over the packs twice. The first pass indexes them by id, so that in the second a pack may
  // depend on one that comes later in the list.
  void CheckPacks() {
    std::map<int32_t, const GDLevelPack*> byId;
    for (const auto& p : c_.packs) {
      const std::string rec = "pack " + Str(p.data.Id);
      // emplace keeps the first pack with an id, so dependencies on a duplicated id are checked
      // against that one. The pointers stay valid because the content is const here and the list
      // does not change.
      if (!byId.emplace(p.data.Id, &p.data).second) Problem(p.file, rec, "duplicate pack id");
      // BuildContent names the output after the id, so this rule keeps source and output names in
      // step: Id 1000 belongs in levels/lp1000.json.
      const std::string expected = "levels/lp" + Str(p.data.Id) + ".json";
      if (p.file != expected) Problem(p.file, rec, "a pack's file is named after its id (" + expected + ")");
    }
    for (int32_t id : {1000, 2000, 3000, 3001, 3002})
      if (!byId.count(id)) problems_.push_back("levels: pack " + Str(id) + " is missing (the game loads it)");

    for (const auto& p : c_.packs) {
      const GDLevelPack& pack = p.data;
      const std::string rec = "pack " + Str(pack.Id);
      const LevelType type = GDManager::GetLevelType(pack.Id);
      if (type == LevelType::None) Problem(p.file, rec, "id outside the story, quest and challenge ranges");
      if (type == LevelType::Story && pack.Type != GDLPType::Story) Problem(p.file, rec, "the story pack has Type Story");
      // A story pack must have the Story type. Other packs need one of the availability rules, and
      // only the fields belonging to the chosen rule are checked, so leftovers in the other fields
      // do no harm.
      if (type != LevelType::Story && type != LevelType::None) {
        switch (pack.Type) {
          case GDLPType::AlwayOn: break;
          case GDLPType::TimeBased:
            if (pack.TimeBlock < 0 || pack.TimeBlock > 3) Problem(p.file, rec, "TimeBlock must be 0 to 3");
            break;
          case GDLPType::DayBased:
            // A mask of seven bits: 5 sets bits 0 and 2, 127 sets all seven. 0 sets none, and 128
            // or more reaches past bit 6.
            if (pack.DayBits <= 0 || pack.DayBits > 127) Problem(p.file, rec, "DayBits must set some of bits 0 to 6");
            break;
          case GDLPType::MonthBased:
            if (pack.Month < 1 || pack.Month > 12) Problem(p.file, rec, "Month must be 1 to 12");
            break;
          case GDLPType::DateBased:
            // A rule that starts and ends on the same date is accepted.
            if (pack.EDate < pack.SDate) Problem(p.file, rec, "EDate before SDate");
            break;
          default: Problem(p.file, rec, "a quest or challenge pack needs an availability rule"); break;
        }
      }
      // -1 stands for no dependency, and DependLevelItemId is then not looked at. Otherwise the
      // pack must exist before its level can be looked up, which is why the two tests are chained.
      if (pack.DependLevelPackId != -1) {
        auto dep = byId.find(pack.DependLevelPackId);
        if (dep == byId.end()) Problem(p.file, rec, "DependLevelPackId " + Str(pack.DependLevelPackId) + " names no pack");
        else if (pack.DependLevelItemId != -1 && !GDHelper::GetLevelItem(dep->second, pack.DependLevelItemId))
          Problem(p.file, rec, "DependLevelItemId " + Str(pack.DependLevelItemId) + " is not a level of pack " +
                                   Str(pack.DependLevelPackId));
      }
      CheckReward(p.file, rec, pack.RewardType, pack.RewardCode1, pack.RewardCode2);
      if (!pack.SpriteName.empty()) NeedSprite(p.file, rec, "SpriteName", pack.SpriteName);
      if (pack.levelList.empty()) Problem(p.file, rec, "no levels");

      // Level ids have to be unique within their pack only; the set starts empty for each pack.
      std::set<int32_t> levelIds;
      for (const auto& level : pack.levelList) {
        const std::string lrec = "level " + Str(pack.Id) + ":" + Str(level.Id);
        if (!levelIds.insert(level.Id).second) Problem(p.file, lrec, "duplicate level id");
        if (level.ParentId != pack.Id) Problem(p.file, lrec, "ParentId " + Str(level.ParentId) + " is not its pack");
        // If no scene sources were loaded at all, scene names are not held against the level. As
        // soon as there is one, an unknown name is a problem, and a known scene is compared with
        // the level's script.
        if (level.SceneName.empty()) Problem(p.file, lrec, "SceneName missing");
        else if (!c_.scenes.empty() && !c_.scenes.count(level.SceneName))
          Problem(p.file, lrec, "SceneName \"" + level.SceneName + "\" has no source in scenes");
        else if (auto scene = c_.scenes.find(level.SceneName); scene != c_.scenes.end())
          CheckScriptAgainstScene(lrec, level.LEFilename, scene->second);
        if (!c_.events.count(level.LEFilename))
          Problem(p.file, lrec, "LEFilename \"" + level.LEFilename + "\" has no source in levels/events");
        if (level.EnergyRequired < 0) Problem(p.file, lrec, "EnergyRequired below 0");
        if (level.RewardCondition < 0 || level.RewardCondition > 5) Problem(p.file, lrec, "unknown RewardCondition");
        CheckReward(p.file, lrec, level.RewardType, level.RewardCode1, level.RewardCode2);
        if (!level.SpriteName.empty()) NeedSprite(p.file, lrec, "SpriteName", level.SpriteName);
      }
    }
  }

  // Path ids and placement groups a script names must exist in the level's scene.
  void CheckScriptAgainstScene(const std::string& level, const std::string& leFile, const Content::SceneInfo& scene) {
    // A missing script is passed over silently here, since CheckPacks reports it for the same
    // level. A script used by several levels is compared with each level's scene, which is why the
    // message names the level.
    auto events = c_.events.find(leFile);
    if (events == c_.events.end()) return;
    const std::string& file = events->second.file;
    const std::string where = " in " + scene.file + " (used by " + level + ")";
    auto path = [&](const std::string& rec, int id) {
      // Ids count from 0: a scene with 3 paths accepts 0, 1 and 2.
      if (id < 0 || id >= scene.creaturePaths)
        Problem(file, rec, "creature path " + Str(id) + " is not" + where + ", which has " + Str(scene.creaturePaths));
    };
    // Returns whether the group exists, so that a caller can safely go on to index groupSpots.
    auto group = [&](const std::string& rec, int id) {
      if (id < 0 || static_cast<size_t>(id) >= scene.groupSpots.size()) {
        Problem(file, rec, "placement group " + Str(id) + " is not" + where);
        return false;
      }
      return true;
    };
    for (const auto& e : events->second.data.eventList) {
      const char* name = GDLETypeInfo::Name(e.GType);
      const std::string rec = "event " + Str(e.Id) + (name ? std::string(" (") + name + ")" : "");
      // Wave events keep the path id in a float slot, so it is cut to a whole number first. A slot
      // beyond the end of the list reads as 0 in this helper and the next, which avoids reading
      // outside it.
      auto f = [&](int slot) { return static_cast<size_t>(slot) < e.lFloat.size() ? static_cast<int>(e.lFloat[slot]) : 0; };
      auto i = [&](int slot) { return static_cast<size_t>(slot) < e.lInt.size() ? e.lInt[slot] : 0; };
      switch (e.GType) {
        case GDLEType::LEVEL_CreaturePath: path(rec, i(LEVEL_CreaturePath::I_PathId)); break;
        case GDLEType::WAVE_Standard: path(rec, f(WAVE_Standard::F_PathId)); break;
        case GDLEType::WAVE_Random1: path(rec, f(WAVE_Random1::F_PathId)); break;
        case GDLEType::LEVEL_TowerPlacement: group(rec, i(LEVEL_TowerPlacement::I_TPGId)); break;
        case GDLEType::LEVEL_TowerPlacementMoveHere: {
          const int g = i(LEVEL_TowerPlacementMoveHere::I_TPGId);
          // A missing B_Random slot counts as false, so the spot index is then checked.
          const bool random = static_cast<size_t>(LEVEL_TowerPlacementMoveHere::B_Random) < e.lBool.size() &&
                              e.lBool[LEVEL_TowerPlacementMoveHere::B_Random];
          const int spot = i(LEVEL_TowerPlacementMoveHere::I_TPIdx);
          // The group test must stay first: it reports an unknown group and, through the short
          // circuit, keeps the index within groupSpots. With random placement the spot number is
          // not checked.
          if (group(rec, g) && !random && (spot < 0 || spot >= scene.groupSpots[static_cast<size_t>(g)]))
            Problem(file, rec, "spot " + Str(spot) + " of placement group " + Str(g) + " is not" + where);
          break;
        }
        default: break;
      }
    }
  }

  // Every named slot the event reads must exist in its list.
  void NeedSlots(const std::string& file, const std::string& rec, const GDLEItem& e) {
    // Walks the slot table of the event's type. Talking-head dialogues are left out because the
    // slots they need depend on their sentence count.
    for (const auto& s : GDLETypeInfo::Slots(e.GType)) {
      if (e.GType == GDLEType::DIALOG_TalkingHead) continue;  // sentences checked below
      size_t size = 0;
      switch (s.list) {
        case 'B': size = e.lBool.size(); break;
        case 'I': size = e.lInt.size(); break;
        case 'F': size = e.lFloat.size(); break;
        default: size = e.lString.size(); break;
      }
      // The index counts from 0, so a slot at index 2 needs a list of at least three.
      if (static_cast<size_t>(s.index) >= size) Problem(file, rec, std::string("slot ") + s.name + " missing");
    }
  }

  void CheckEvent(const std::string& file, const GDLEPack& pack, const GDLEItem& e, const std::set<int32_t>& ids) {
    const char* name = GDLETypeInfo::Name(e.GType);
    const std::string rec = "event " + Str(e.Id) + (name ? std::string(" (") + name + ")" : "");
    // An unknown type has no name to go by, and the checks below depend on the type, so this event
    // ends here with one message.
    if (!name) {
      Problem(file, rec, "unknown event type " + Str(static_cast<int32_t>(e.GType)));
      return;
    }
    if (!GDLETypeInfo::HasBehaviour(e.GType)) Problem(file, rec, "event type has no behaviour in the game");
    // `ids` holds the whole script's ids, so the link may point forwards or backwards.
    if (e.NextId != -1 && !ids.count(e.NextId))
      Problem(file, rec, "NextId " + Str(e.NextId) + " names no event (use -1 to end a chain)");
    if (e.NextId == e.Id) Problem(file, rec, "NextId names the event itself");
    NeedSlots(file, rec, e);
    (void)pack;
    switch (e.GType) {
      case GDLEType::WAVE_Standard:
        if (e.lInt.empty()) Problem(file, rec, "a standard wave needs at least one creature");
        // Each integer of a standard wave is a creature id; the same creature may appear more than
        // once.
        for (int32_t id : e.lInt)
          if (!HasCreature(id)) Problem(file, rec, "creature " + Str(id) + " is not in " + c_.creatures.file);
        break;
      case GDLEType::WAVE_Random1:
        if (e.lInt.size() < 2) Problem(file, rec, "a random wave needs two creature ids");
        // Only the first two integers are creature ids here. The limit also covers a list that is
        // too short, which has just been reported.
        for (size_t i = 0; i < std::min<size_t>(2, e.lInt.size()); ++i)
          if (!HasCreature(e.lInt[i])) Problem(file, rec, "creature " + Str(e.lInt[i]) + " is not in " + c_.creatures.file);
        break;
      case GDLEType::AUDIO_Init:
        if (e.lString.empty()) Problem(file, rec, "no music clips");
        for (const auto& clip : e.lString)
          NeedKey(Has(c_.audio, clip), file, rec, "clip", clip, c_.audio.file);
        break;
      case GDLEType::DIALOG_TalkingHead: {
        // The sentence count sits in the integer list, so it can only be read once the list is
        // known to reach it.
        if (e.lInt.size() < 2) {
          Problem(file, rec, "slots I_Type and I_Count missing");
          break;
        }
        const int count = e.lInt[DIALOG_TalkingHead::I_Count];
        if (count < 1 || count > 4) Problem(file, rec, "I_Count must be 1 to 4");
        // A wrong count has been reported above; the clamp keeps the loop within the four
        // sentences there is room for, so a count of 9 checks four and a negative one none.
        for (int k = 0; k < std::clamp(count, 0, 4); ++k) {
          if (static_cast<size_t>(DIALOG_TalkingHead::I_THIdx1 + k) >= e.lInt.size())
            Problem(file, rec, "slot I_THIdx" + Str(k + 1) + " missing");
          // Text and voice keys alternate, so sentence k + 1 lies 2 * k places after the first,
          // and its voice key is one further. Testing that last position covers both. The branch
          // below it catches a voice key whose text is empty, since the clip is spoken from the
          // text.
          if (static_cast<size_t>(DIALOG_TalkingHead::S_TextKey1 + 2 * k + 1) >= e.lString.size())
            Problem(file, rec, "slots S_TextKey" + Str(k + 1) + " and S_VOKey" + Str(k + 1) + " missing");
          else if (e.lString[DIALOG_TalkingHead::S_TextKey1 + 2 * k].empty() &&
                   !e.lString[DIALOG_TalkingHead::S_VOKey1 + 2 * k].empty())
            Problem(file, rec, "S_VOKey" + Str(k + 1) + " has no S_TextKey" + Str(k + 1) + " to be spoken from");
        }
        break;
      }
      case GDLEType::CUTSCENE:
        // Only cutscenes marked as external are looked up by name. The empty tests come first
        // because the elements are read straight after them.
        if (!e.lBool.empty() && e.lBool[CUTSCENE::B_ExternalScene] && !e.lString.empty() &&
            !cutscenes_.count(e.lString[CUTSCENE::S_SceneName]))
          Problem(file, rec, "S_SceneName \"" + e.lString[CUTSCENE::S_SceneName] + "\" is not a cutscene of art/cutscenes.json");
        break;
      case GDLEType::DIALOG_Info:
        if (e.lString.size() > DIALOG_Info::S_SpriteKey) {
          const std::string& key = e.lString[DIALOG_Info::S_SpriteKey];
          // The slot may show a sprite or a video, so either catalogue will do, and an empty key
          // means no picture.
          if (!key.empty() && !Has(c_.sprites, key) && !Has(c_.video, key))
            Problem(file, rec, "S_SpriteKey \"" + key + "\" is neither a sprite nor a video");
        }
        break;
      case GDLEType::ITEM_Unlock: {
        if (e.lInt.size() <= ITEM_Unlock::I_ItemId1) break;
        // Casts a raw number that may be no known type. The range test at the end of this case, 0
        // to 16, catches those; the tests in between simply do not match them.
        const auto kind = static_cast<ItemUnlockType>(e.lInt[ITEM_Unlock::I_ItemType]);
        const int32_t id = e.lInt[ITEM_Unlock::I_ItemId1];
        if ((kind == ItemUnlockType::Tower || kind == ItemUnlockType::BuildTower) && !HasTower(id))
          Problem(file, rec, "tower " + Str(id) + " is not in " + c_.towers.file);
        // A lantern upgrade unlock allows upgrading in general and names no lantern.
        if (kind == ItemUnlockType::Lantern && !HasLantern(id))
          Problem(file, rec, "lantern " + Str(id) + " is not in " + c_.lanterns.file);
        // The same range as energy rewards, but 0 and -1 are not accepted as empty here.
        if (kind == ItemUnlockType::EnergyUpgradeCode && (id < 200 || id > 399))
          Problem(file, rec, "energy code " + Str(id) + " is not in 200 to 399");
        if (static_cast<int32_t>(kind) < 0 || static_cast<int32_t>(kind) > 16)
          Problem(file, rec, "unknown I_ItemType " + Str(static_cast<int32_t>(kind)));
        break;
      }
      default: break;
    }
  }

  void CheckEvents() {
    for (const auto& [name, src] : c_.events) {
      const auto& list = src.data.eventList;
      // All ids are collected before any event is checked, because NextId may name an event
      // further down. Ids need to be unique within one script only.
      std::set<int32_t> ids;
      for (const auto& e : list)
        if (!ids.insert(e.Id).second) Problem(src.file, "event " + Str(e.Id), "duplicate id");
      int starts = 0;
      for (const auto& e : list) {
        if (e.GType == GDLEType::LEVEL_Start) ++starts;
        CheckEvent(src.file, src.data, e, ids);
      }
      // An empty script fails here too, with a count of 0.
      if (starts != 1) Problem(src.file, "script", "needs exactly one LEVEL_Start record, has " + Str(starts));
    }
  }

  const Content& c_;
  std::vector<std::string>& problems_;
  // Cutscene name to its dialogue lines. Only the names are used in this class.
  std::map<std::string, std::vector<CutsceneLineSource>> cutscenes_;
};

}  // namespace

// This list and the two below it are built on the first call and live until the program ends, so
// the returned references stay valid.
const std::vector<std::string>& FixedAssetKeys::Prefabs() {
  static const std::vector<std::string> keys{"DamageTextSS",   "Ula",            "TowerRange",     "TowerRangeGhost",
                                             "BulletImpactPe", "BulletImpactCa", "BulletImpactCh", "AvatarDestination"};
  return keys;
}

const std::vector<std::string>& FixedAssetKeys::Sprites() {
  static const std::vector<std::string> keys{"EnergyIcon", "LanternSlot", "RewardGridIcon", "SlotIcon",    "WPIDot",
                                             "WPIUnknown", "PaperIcon",   "GoldIcon",       "LanternIcon", "EnergyIconNB"};
  return keys;
}

const std::vector<std::string>& FixedAssetKeys::Audio() { return AudioKeys::All(); }

// The numbers are the fewest curves and floats a set must hold; CheckCatalogues compares them with
// the authored sets.
const std::vector<FixedAssetKeys::CurveSet>& FixedAssetKeys::CurveSets() {
  static const std::vector<CurveSet> sets{{"DamageText", 3, 3},   {"ManaText", 3, 0},       {"ChainTower", 1, 2},
                                          {"BuildTower", 2, 0},   {"UpgradeTower", 2, 0},   {"ResourceShake", 1, 1},
                                          {"EmptySlotShake", 2, 1}, {"NewBadgeAnim", 2, 0}};
  return sets;
}

std::map<std::string, std::vector<CutsceneLineSource>> CutsceneSources(const std::filesystem::path& root,
                                                                       std::vector<std::string>* problems) {
  std::map<std::string, std::vector<CutsceneLineSource>> out;
  const auto text = engine::ReadTextFile(root / "art" / "cutscenes.json");
  // A folder without this file simply has no cutscenes, and no problem is reported. An event that
  // names an external cutscene will then fail its own check.
  if (!text) return out;
  const nlohmann::json j = engine::ParseJson(*text).value_or(nlohmann::json::value_t::discarded);
  // Text that does not parse and JSON of the wrong shape get the same message; the discarded test
  // comes first so that the lookups see a real value.
  if (j.is_discarded() || !j.contains("Cutscenes") || !j["Cutscenes"].is_array()) {
    if (problems) problems->push_back("art/cutscenes.json: not a cutscene list ({\"Cutscenes\": [...]})");
    return out;
  }
  for (const auto& c : j["Cutscenes"]) {
    const std::string name = c.value("Name", std::string());
    if (name.empty() || !c.contains("Controller")) {
      if (problems) problems->push_back("art/cutscenes.json: cutscene \"" + name + "\" needs a Name and a Controller");
      continue;
    }
    // Creates the entry even when the cutscene has no dialogue, so a silent cutscene still counts
    // as existing. Two cutscenes with the same name share one list of lines.
    auto& lines = out[name];
    for (const auto& line : c.value("Dialog", nlohmann::json::array()))
      lines.push_back({line.value("TxtKey", std::string()), line.value("VOKey", std::string()), line.value("Face", 0)});
  }
  return out;
}

// Gathers the text keys that the content refers to, in order of first use, without repeats or
// empty keys. The language steps take this list, so a new field that names a text has to be added
// here as well.
std::vector<std::string> ContentTextKeys(const Content& content) {
  std::vector<std::string> keys;
  std::set<std::string> seen;
  auto add = [&](const std::string& key) {
    if (!key.empty() && seen.insert(key).second) keys.push_back(key);
  };
  // Towers, creatures and lanterns have no key field for their text: the id itself is the key, so
  // tower 101 asks for "101". Records of different tables with the same id share that key.
  for (const auto& t : content.towers.data.towerList) add(Str(t.Id));
  for (const auto& c : content.creatures.data.creatureList) add(Str(c.Id));
  for (const auto& l : content.lanterns.data.lanternList) add(Str(l.Id));
  for (const auto& p : content.packs) {
    add(p.data.TitleSKey);
    add(p.data.DescSKey);
    for (const auto& level : p.data.levelList) {
      add(level.TitleSKey);
      add(level.DescSKey);
    }
  }
  for (const auto& [name, events] : content.events) {
    for (const auto& e : events.data.eventList) {
      if (e.GType == GDLEType::DIALOG_TalkingHead && e.lInt.size() > DIALOG_TalkingHead::I_Count) {
        // This runs on content that may have failed its checks, so the count is clamped and each
        // index tested again.
        const int count = std::clamp(e.lInt[DIALOG_TalkingHead::I_Count], 0, 4);
        // Even places hold text keys and odd ones voice keys: a count of 2 takes strings 0 and 2.
        for (int k = 0; k < count; ++k)
          if (static_cast<size_t>(2 * k) < e.lString.size()) add(e.lString[2 * k]);
      } else if (e.GType == GDLEType::DIALOG_Info) {
        for (int slot : {DIALOG_Info::S_TextKey1, DIALOG_Info::S_TextKey2})
          if (static_cast<size_t>(slot) < e.lString.size()) add(e.lString[slot]);
      }
    }
  }
  // No problem list is passed, as the Checker reports faults in this file.
  for (const auto& [name, lines] : CutsceneSources(content.root))
    for (const auto& line : lines) add(line.textKey);
  return keys;
}

bool CheckContent(const Content& content, std::vector<std::string>& problems) {
  const size_t before = problems.size();
  Checker(content, problems).Run();
  return problems.size() == before;
}

bool CheckDefinitionFiles(const std::filesystem::path& dir, std::vector<std::string>& problems) {
  namespace fs = std::filesystem;
  const size_t before = problems.size();
  // Each JSON file below these two folders must parse; the model table and the master mixer are
  // examined further.
  for (const char* folder : {"art", "audio"}) {
    std::error_code ec;
    if (!fs::is_directory(dir / folder, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir / folder, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      // Forward slashes on each platform, so the comparisons with fixed names below hold
      // everywhere.
      const std::string rel = fs::relative(entry.path(), dir).generic_string();
      const auto text = engine::ReadTextFile(entry.path());
      // Stands as the message when the file cannot be read, because the parser, which would
      // replace it, is then not called.
      std::string error = "cannot be read";
      const auto j = text ? engine::ParseJson(*text, &error) : std::nullopt;
      if (!j) {
        problems.push_back(rel + ": " + error);
        continue;
      }
      if (rel == "art/models.json" && !(j->is_object() && j->contains("models") && (*j)["models"].is_object())) {
        problems.push_back(rel + ": no \"models\" table");
      } else if (rel == "audio/MasterMixer.json") {
        // Must exist before the mixer is parsed, since FromJson returns no reason itself: the last
        // message logged meanwhile is used, or "not a mixer" if there was none.
        engine::LogCapture log;
        if (!engine::AudioMixer::FromJson(*text, "MasterMixer"))
          problems.push_back(rel + ": " + (log.Entries().empty() ? std::string("not a mixer") : log.Entries().back().text));
      }
    }
  }
  return problems.size() == before;
}

// Runs the checks that BuildContent makes before it writes, without writing anything. A failed
// load does not stop it, so load and content problems come out together. A check added to one of
// the two functions belongs in the other as well, or a folder could pass here and fail to build.
bool CheckContentDir(const std::filesystem::path& dir, std::vector<std::string>& problems) {
  const size_t before = problems.size();
  Content content;
  LoadContent(dir, content, problems);
  CheckContent(content, problems);
  CheckLevelScenes(dir, problems);
  if (std::filesystem::is_directory(dir / "strings")) CheckLanguageSources(dir / "strings", ContentTextKeys(content), problems);
  CheckSoundDefinitions(dir / "audio", content.audio.data, problems);
  CheckDefinitionFiles(dir, problems);
  return problems.size() == before;
}

}  // namespace ug::tools
