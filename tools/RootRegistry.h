#pragma once
// Root classes the data tool can pack from JSON, by class name. Game data roots
// are registered by RegisterGameDataRoots; other modules add theirs with
// RegisterRootType<T>() (gdtool calls them all before it runs a command).
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/codec/Nrbf.h"
#include "engine/core/JsonFields.h"

namespace ug::tools {

struct RootType {
  std::string name;
  // JSON form -> MS-NRBF body; false with problems when the JSON does not fit.
  std::function<bool(const nlohmann::json&, std::vector<uint8_t>&, std::vector<std::string>&)> pack;
};

void RegisterRoot(RootType type);
const RootType* FindRoot(const std::string& name);
std::vector<std::string> RootNames();

template <engine::FieldRecord T>
void RegisterRootType() {
  RegisterRoot({T::ClassName, [](const nlohmann::json& j, std::vector<uint8_t>& body, std::vector<std::string>& problems) {
                  T record = T();
                  if (!engine::FromJson(j, record, problems)) return false;
                  body = engine::nrbf::Write(record);
                  return true;
                }});
}

// Every root type of the game-data files.
void RegisterGameDataRoots();

}  // namespace ug::tools
