#pragma once
// Flat typed records for the authoring tools, binary (little-endian) or tab-separated
// text, with a running DataCRC over every value written or read.
//
//   value    binary                                 text (each field ends with a tab)
//   int      4-byte signed                          decimal; unparsable reads -1
//   float    4-byte IEEE single                     "F3"; unparsable reads -1
//   bool     4-byte int 1/0; non-zero is true       "1"/"0"; true if it parses non-zero
//   string   7-bit length prefix + UTF-8 bytes      the text, trimmed when read
//   lists    4-byte count + elements                elements each followed by ","
//   newline  nothing                                a line break
//
// A list passed as null is written as empty; reading into null discards the values,
// reading into a list clears it first.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataCRC.h"

namespace ug {

class DataReadWriter {
 public:
  // Creates or truncates the file; false when it cannot be opened.
  bool EditorSaveBegin(const std::string& filename, bool isBinary);
  // Logs the checksum and closes the file.
  void EditorSaveEnd();
  // Opens the file for reading. Returns false in every case (false and nothing opened
  // when the file is missing), as the tools that call it expect.
  bool EditorLoadBegin(const std::string& filename, bool isBinary);
  void EditorLoadEnd();
  bool IsOpen() const { return out_.is_open() || in_.is_open(); }

  void LoadBegin() {}
  void LoadEnd() {}
  void WriteFileHeader() {}
  void ReadFileHeader() {}

  void LogCRC(std::string_view prefix) const;
  const DataCRC& Crc() const { return crc_; }

  void Write(int32_t v);
  void Write(float v);
  void Write(bool v);
  void Write(const std::string& v);
  void Write(const char* v) { Write(std::string(v)); }
  void Write(const std::vector<int32_t>* list);
  void Write(const std::vector<float>* list);
  void Write(const std::vector<std::string>* list);
  void WriteNewLine();

  void Read(int32_t& v);
  void Read(float& v);
  void Read(bool& v);
  void Read(std::string& v);
  void Read(std::vector<int32_t>* list);
  void Read(std::vector<float>* list);
  void Read(std::vector<std::string>* list);
  void ReadNewLine();

 private:
  std::string ReadField();  // text: up to the next tab
  bool ReadBytes(void* p, size_t n);
  int32_t ReadRawInt();

  bool binary_ = false;
  std::ofstream out_;
  std::ifstream in_;
  DataCRC crc_;
};

}  // namespace ug
