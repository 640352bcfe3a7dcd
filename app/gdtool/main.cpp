// gdtool: the data tool. Dumps and packs hashed object files, encodes and decodes
// compressed number strings, and checks and builds the content folder.
#include <cstdio>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/gdtool/Roots.h"
#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "game/data/GDCompressStringData.h"
#include "tools/ContentBuild.h"
#include "tools/ContentCheck.h"
#include "tools/HashedFile.h"
#include "tools/map/LevelMap.h"
#include "tools/RootRegistry.h"

namespace {

using json = nlohmann::json;

// Returns 2 so that a caller can end with return Usage(): a command line that isn't understood
// exits with 2, failed work with 1.
int Usage() {
  std::fprintf(stderr,
               "usage:\n"
               "  gdtool dump FILE\n"
               "  gdtool pack --root CLASS IN.json OUT.bin\n"
               "  gdtool csiab encode PAYLOAD\n"
               "  gdtool csiab decode STRING\n"
               "  gdtool check CONTENT_DIR\n"
               "  gdtool build CONTENT_DIR ASSETS_DIR\n"
               "  gdtool map PACK:LEVEL [-c CONTENT_DIR] -o OUT.png\n");
  return 2;
}

// Prints each problem once, in the order found; non-zero when there was one.
int ReportProblems(const std::vector<std::string>& problems) {
  std::set<std::string> seen;
  for (const auto& p : problems)
    if (seen.insert(p).second) std::fprintf(stderr, "%s\n", p.c_str());
  // The count is of distinct messages: problems {a, b, a} print two lines and then "2 problem(s)".
  if (!seen.empty()) std::fprintf(stderr, "%zu problem(s)\n", seen.size());
  return problems.empty() ? 0 : 1;
}

int Dump(const std::string& file) {
  std::string error;
  // Each piece goes to stdout as it is handed over, so part of a dump may already be out when the
  // call fails. The exit code, not the presence of output, tells whether the dump is whole.
  const bool ok = ug::tools::WriteHashedFileDump(
      file, [](std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stdout); }, &error);
  if (!ok) {
    std::fprintf(stderr, "gdtool dump: %s\n", error.c_str());
    return 1;
  }
  // Flushing here turns a failed last write, such as on a full disk, into exit code 1; left to the
  // normal exit, that error would go unseen.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int Pack(const std::string& rootClass, const std::string& in, const std::string& out) {
  // Looked up before the input is read, so a mistyped class is reported with the list of known
  // ones even when IN.json is missing too.
  const ug::tools::RootType* root = ug::tools::FindRoot(rootClass);
  if (!root) {
    std::string known;
    for (const auto& n : ug::tools::RootNames()) known += " " + n;
    std::fprintf(stderr, "gdtool pack: unknown root class %s (known:%s)\n", rootClass.c_str(), known.c_str());
    return 1;
  }
  auto text = engine::ReadTextFile(in);
  if (!text) {
    std::fprintf(stderr, "gdtool pack: cannot read %s\n", in.c_str());
    return 1;
  }
  std::string parseError;
  std::optional<json> parsed = engine::ParseJson(*text, &parseError);
  if (!parsed) {
    std::fprintf(stderr, "gdtool pack: %s: %s\n", in.c_str(), parseError.c_str());
    return 1;
  }
  // An object is taken for a dump only when it has both keys, so a bare root that merely has a
  // field called "root" is packed whole. The value of digestOk is not looked at.
  json j = std::move(*parsed);
  // Accept both the dump form ({"file", "digestOk", "root"}) and a bare root.
  if (j.is_object() && j.contains("root") && j.contains("digestOk")) j = j["root"];
  std::vector<std::string> problems;
  std::vector<uint8_t> body;
  // OUT.bin is written only after the whole root has packed, so input that fails here leaves an
  // existing file as it was.
  if (!root->pack(j, body, problems)) {
    for (auto& p : problems) p = in + ": " + p;
    return ReportProblems(problems);
  }
  std::string error;
  if (!ug::tools::WriteHashedFile(out, body, &error)) {
    std::fprintf(stderr, "gdtool pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int Csiab(const std::string& mode, const std::string& text) {
  if (mode == "encode") {
    std::string encoded;
    ug::GDCompressStringData::CSI_To_CSIABHCB64(text, encoded);
    std::cout << encoded << "\n";
    return 0;
  }
  if (mode == "decode") {
    std::optional<std::vector<uint8_t>> payload;
    // Whether the check passed and whether a payload came out are separate results. A payload that
    // failed the check is still printed, with digestOk false, and exits with 1; no payload prints
    // null and also exits with 1.
    const bool ok = ug::GDCompressStringData::CSIABHCB64_To_CSIAB(text, payload);
    json out = json::object();
    out["digestOk"] = ok && payload.has_value();
    out["payload"] = payload ? json(std::string(payload->begin(), payload->end())) : json(nullptr);
    std::cout << out.dump() << "\n";
    return payload ? (ok ? 0 : 1) : 1;
  }
  return Usage();
}

// gdtool map PACK:LEVEL [-c CONTENT_DIR] -o OUT.png (the content folder defaults to ./content).
int Map(const std::vector<std::string>& args) {
  std::string level, out, content = "content";
  // Starts at 1 because args[0] is the command itself. An -o or -c with no value after it falls
  // through: it is taken as the level if there is none yet, which the scan below rejects, and
  // otherwise ends in Usage.
  for (size_t i = 1; i < args.size(); ++i) {
    if ((args[i] == "-o" || args[i] == "-c") && i + 1 < args.size()) {
      (args[i] == "-o" ? out : content) = args[i + 1];
      ++i;
    } else if (level.empty()) {
      level = args[i];
    } else {
      return Usage();
    }
  }
  int pack = 0, id = 0;
  // Catches text after the level number: "3:12" converts two values and passes, "3:12x" converts
  // three and "3" only one, so both are refused.
  char tail = 0;
  if (out.empty() || std::sscanf(level.c_str(), "%d:%d%c", &pack, &id, &tail) != 2) return Usage();
  std::vector<std::string> problems;
  ug::tools::WriteLevelMap(content, pack, id, out, problems);
  return ReportProblems(problems);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  ug::gdtool::RegisterAllRoots();
  const std::string& cmd = args[0];
  // Commands with a fixed shape match on their exact argument count, and whatever matches nothing
  // reaches Usage at the end. Only map takes options in free order, so Map checks its own
  // arguments.
  if (cmd == "dump" && args.size() == 2) return Dump(args[1]);
  if (cmd == "pack" && args.size() == 5 && args[1] == "--root") return Pack(args[2], args[3], args[4]);
  if (cmd == "csiab" && args.size() == 3) return Csiab(args[1], args[2]);
  if (cmd == "check" && args.size() == 2) {
    std::vector<std::string> problems;
    ug::tools::CheckContentDir(args[1], problems);
    return ReportProblems(problems);
  }
  if (cmd == "map") return Map(args);
  if (cmd == "build" && args.size() == 3) {
    std::vector<std::string> problems, notes;
    ug::tools::BuildContent(args[1], args[2], problems, &notes);
    // Notes go to stdout and problems to stderr, and the notes are printed even when the build had
    // problems.
    for (const std::string& n : notes) std::printf("%s\n", n.c_str());
    return ReportProblems(problems);
  }
  return Usage();
}
