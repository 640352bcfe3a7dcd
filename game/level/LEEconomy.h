#pragma once
// The level's economy: the trunk's health, the spirit mana with its regeneration,
// and the running score. The runner owns one (LEManager::Economy()) and tells the
// HUD about the changes it makes; the values here change only through these calls.
namespace ug {

class LEEconomy {
 public:
  // ---- trunk ----
  float TrunkHP() const { return trunkHP_; }
  float TrunkMaxHP() const { return trunkMaxHP_; }
  // Health over maximum, clamped to 0..1 (1 until the first hit).
  float TrunkHP01() const { return trunkHPRatio_; }
  void SetTrunkHP(float hp) { trunkHP_ = hp; }
  void SetTrunkMaxHP(float hpMax) { trunkMaxHP_ = hpMax; }
  // Health drops by the damage, never below 0.
  void TakeTrunkDamage(float damage);

  // ---- mana ----
  float SpiritMana() const { return spiritMana_; }
  float SpiritManaRegen() const { return spiritManaRegen_; }
  bool IsManaRegenActive() const { return manaRegenActive_; }
  void SetSpiritMana(float mana) { spiritMana_ = mana; }
  void AddMana(float delta) { spiritMana_ += delta; }
  void SetSpiritManaRegen(float perSecond) { spiritManaRegen_ = perSecond; }
  void SetManaRegenActive(bool on) { manaRegenActive_ = on; }
  // One frame of regeneration: true when it is active (the mana grew by regen x dt).
  bool Regenerate(float dt);

  // ---- score ----
  float Score() const { return score_; }
  void SetScore(float score) { score_ = score; }

 private:
  float trunkHP_ = -1;
  float trunkMaxHP_ = 10;
  float trunkHPRatio_ = 1;
  float spiritMana_ = 20;
  float spiritManaRegen_ = 0.5f;
  bool manaRegenActive_ = false;
  float score_ = 0;
};

}  // namespace ug
