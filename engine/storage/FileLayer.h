#pragma once
// The file operations every store goes through: whole-file reads and atomic replacement (temporary file in
// the same folder, flush, rename), and setting a damaged file aside. Stores take a FileLayer so that tests
// can make a write fail part of the way through.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::storage {

enum class ReadStatus { Ok, Missing, Failed };

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;
  std::string error;  // why a read failed
};

class FileLayer {
 public:
  virtual ~FileLayer() = default;

  ReadResult Read(const std::filesystem::path& path) const;
  bool Exists(const std::filesystem::path& path) const;
  // Replaces the file with the bytes, or leaves the old file untouched and returns false. The folder is
  // created when missing; the new file gets the mode given (before it holds any byte).
  bool WriteAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644,
                       std::string* error = nullptr);
  // Renames a damaged file to "<name>.corrupt" (replacing an older one) so that nothing overwrites it.
  bool SetAside(const std::filesystem::path& path) const;
  // Deletes the temporaries that WriteAtomically leaves when the process dies mid-write (".<name>." and
  // six letters or digits, in the file's folder); returns how many went. Call it before the store's
  // first write, while no write of this file runs.
  int RemoveStaleTemporaries(const std::filesystem::path& path) const;

  // Shared by every store when none is given.
  static FileLayer& Default();

 protected:
  // Writes every byte to the open file; the seam where tests fail a write part of the way.
  virtual bool WriteBytes(int fd, std::string_view bytes, std::string* error);
};

// Deepest nesting of arrays and objects a store file may hold: the code that walks or writes a parsed
// document recurses once per level.
inline constexpr int kMaxStoreJsonDepth = 512;

// True when `text` opens more than `limit` arrays or objects inside one another (strings are read past).
// A cheap pass over the bytes, made before the parser builds anything.
bool NestsDeeperThan(std::string_view text, int limit);

// What a run of a JSON string's bytes stops at (besides the end).
enum class JsonRunEnd {
  Quote,         // a quote or a backslash: how far a reader copies as it is
  Escape,        // also a control character: how far a writer that keeps other bytes copies as it is
  EscapeOrUtf8,  // also a byte of 0x80 or above: how far a writer that checks UTF-8 copies as it is
};

// Length of the run at the start of `text` before the first byte `end` stops at. Looks at eight bytes at
// a time.
size_t JsonStringRun(std::string_view text, JsonRunEnd end);

// Appends `text` as a JSON string (quoted and escaped); bytes that are not UTF-8 become U+FFFD, so that
// what is written always parses back. With `keepBytes` they stay as they are (for a text kept inside
// another JSON text, which is checked when that one is written).
void AppendJsonString(std::string& out, std::string_view text, bool keepBytes = false);

// Loads a file that holds one JSON object. A missing file reads as an empty object; a damaged one (also one
// nested deeper than kMaxStoreJsonDepth) is logged,
// set aside and read as empty. Returns nothing when the file exists but could not be read or set aside; the
// caller must then not write over it. `what` names the store in log lines; when `quiet` the parser's message
// (which can quote the file's text) stays out of the log.
std::optional<nlohmann::json> LoadJsonObject(const FileLayer& files, const std::filesystem::path& path,
                                             std::string_view what, bool quiet = false);

}  // namespace engine::storage
