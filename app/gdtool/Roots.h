#pragma once

namespace ug::gdtool {

// Registers every root class gdtool knows, before a command runs.
void RegisterAllRoots();

}  // namespace ug::gdtool
