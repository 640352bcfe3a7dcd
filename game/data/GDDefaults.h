#pragma once
// Built-in encoded remote tables, used when remote settings have nothing better.
// Generated with `gdtool csiab encode PAYLOAD`; GDDefaultsTest decodes them back to
// the tables they stand for.

namespace ug {

// Daily reward schedule ("DRwdPS"): version 1, start day 0, 28 days.
inline constexpr const char* DRwdPrimaryScheduleV =
    "AjE6MKABAzE6MjDABQAyIAsgEAAzIBAANCAFIA4HOjEwOjU6NTAgAEAPADFACiAFQDIgDcAKADMgEAA0IBYAOCAcADIgOCAKQCEgBQA1YAVgFm"
    "AtQFqABaBVADIgZSAQICcgbUAbQCyABaAQADEgeyALIAYQOo/hXfi0UcLQ1Wl+Z2VgdO8=";

// End-of-level chance table ("EOLRwdC"): three star sets of mod, mul and four pairs.
inline constexpr const char* EOLRwdChancesV =
    "DTEwMDoyMDoxNjoyMjoxIAsBNDogCiACATozIBWgHAA0QBwgEyAHQBsAMeADGyAyATI6IBgANCAWIDdgGw+x7oPFiMZiinUeBQoVRm5w";

}  // namespace ug
