#pragma once
// Brings a save from an older version to the current one.
namespace ug {

struct PDPack;

class PDMigration {
 public:
  // Version 100 -> 101: the best results move to the Prev* fields (the score rules
  // changed) and the current ones restart at 0. Other versions are left unchanged.
  // Returns true when the pack was migrated.
  static bool Migrate(PDPack& pack);
};

}  // namespace ug
