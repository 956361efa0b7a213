/*
 * Reads and replaces whole files, and holds the JSON helpers that stores build on. A load goes
 * through Read, then a nesting check, then the parser; a document that fails either step is
 * renamed aside before an empty object is handed back. A write goes to a temporary neighbour that
 * takes the real name only after its bytes are flushed, so readers of the path find the old
 * content or the new. JsonStringRun is the shared scanner: the nesting check uses it to skip
 * strings and AppendJsonString to copy plain stretches in bulk.
 */
#include "engine/storage/FileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine::storage {
namespace fs = std::filesystem;

namespace {
std::string ErrnoText() { return std::strerror(errno); }
}  // namespace

FileLayer& FileLayer::Default() {
  static FileLayer layer;
  return layer;
}

ReadResult FileLayer::Read(const fs::path& path) const {
  ReadResult result;
  std::error_code ec;
  // An absent file leaves ec clear, while a lookup that itself fails sets it. The two must stay
  // apart, because LoadJsonObject turns Missing into an empty object that a store may later write
  // out.
  if (!fs::exists(path, ec)) {
    result.status = ec ? ReadStatus::Failed : ReadStatus::Missing;
    result.error = ec.message();
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.status = ReadStatus::Failed;
    result.error = "cannot open";
    return result;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    result.status = ReadStatus::Failed;
    result.error = "read error";
    return result;
  }
  result.status = ReadStatus::Ok;
  result.bytes = std::move(buffer).str();
  return result;
}

bool FileLayer::Exists(const fs::path& path) const {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// write() may take fewer bytes than offered, so the view shrinks by what was taken and the loop
// goes on with the rest. A signal that interrupts the call before any byte is written only causes
// a retry. Empty input succeeds without a call.
bool FileLayer::WriteBytes(int fd, std::string_view bytes, std::string* error) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = ErrnoText();
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool FileLayer::WriteAtomically(const fs::path& path, std::string_view bytes, unsigned mode,
                                std::string* error) {
  std::string ignored;
  std::string& why = error ? *error : ignored;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    why = "cannot create folder: " + ec.message();
    return false;
  }
  // The temporary file lives in the same folder so that the rename stays on one file system.
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  // mkstemp fills in the six X characters inside temp itself, so from here on temp names the real
  // file for the rename or the unlink.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    why = "cannot create temporary file: " + ErrnoText();
    return false;
  }
  // mkstemp creates the file for its owner only. fchmod sets the exact mode asked for, as the
  // umask does not apply to it.
  bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
  if (!ok) why = "cannot set mode: " + ErrnoText();
  ok = ok && WriteBytes(fd, bytes, &why);
  // The flush has to come before the rename; otherwise a power loss could leave the final name on
  // a file whose bytes never reached the disk.
  if (ok && ::fsync(fd) != 0) {
    why = "flush failed: " + ErrnoText();
    ok = false;
  }
  // The descriptor is closed on the failure path too; testing ok last keeps the first error's
  // message from being replaced.
  if (::close(fd) != 0 && ok) {
    why = "close failed: " + ErrnoText();
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    why = "rename failed: " + ErrnoText();
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable; a failure here leaves a correct file, so it is not an error.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool FileLayer::SetAside(const fs::path& path) const {
  fs::path aside = path;
  // The suffix is added to the full name, extension included: a.json becomes a.json.corrupt.
  aside += ".corrupt";
  std::error_code ec;
  fs::rename(path, aside, ec);
  return !ec;
}

int FileLayer::RemoveStaleTemporaries(const fs::path& path) const {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string prefix = "." + path.filename().string() + ".";
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) return 0;
  // Matches are collected first and deleted afterwards, so the folder does not change while it is
  // being listed.
  std::vector<fs::path> stale;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    // For a.json the prefix is ".a.json.", 8 characters, so only names of 14 characters such as
    // ".a.json.x1Y2z3" go on to the next test.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const bool random = std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                                    [](unsigned char c) { return std::isalnum(c) != 0; });
    if (random && it->is_regular_file(ec)) stale.push_back(it->path());
  }
  int removed = 0;
  for (const auto& p : stale)
    if (fs::remove(p, ec)) ++removed;
  if (removed > 0)
    Log::Info("removed " + std::to_string(removed) + " unfinished temporary file(s) of " + path.string());
  return removed;
}

size_t JsonStringRun(std::string_view text, JsonRunEnd end) {
  const bool controls = end != JsonRunEnd::Quote;
  const bool high = end == JsonRunEnd::EscapeOrUtf8;
  // Multiplying kOnes by a byte value repeats that byte in all eight positions; kHigh picks out
  // the top bit of each.
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  // Whether any byte of w is zero (exact as a yes or no).
  auto anyZero = [](uint64_t w) { return ((w - kOnes) & ~w & kHigh) != 0; };
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t w;
    // memcpy allows a read from any alignment. Byte order does not matter, since the tests only
    // ask whether some byte matches.
    std::memcpy(&w, text.data() + i, 8);
    // The XOR turns a matching byte into zero, which anyZero then finds. For a quote, 0x22 ^ 0x22
    // is 0, subtracting 1 wraps to 0xFF, and its top bit survives the masks.
    bool stop = anyZero(w ^ (kOnes * '"')) || anyZero(w ^ (kOnes * '\\'));
    // A byte below 0x20 (exact when no byte has its top bit set; a set top bit stops the quick pass or
    // is looked at byte by byte below).
    if (controls) stop = stop || (w & kHigh) != 0 || ((w - kOnes * 0x20) & ~w & kHigh) != 0;
    // i still points at the start of this block, so the loop below finds the exact byte. Stopping
    // too early costs time but does not change the result.
    if (stop) break;
  }
  // Also covers the tail: for 20 plain bytes the quick pass handles 0 to 15 and this loop 16 to
  // 19.
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\' || (controls && c < 0x20) || (high && c >= 0x80)) break;
  }
  return i;
}

// Counts in a loop without recursion, so hostile depth cannot exhaust the stack here. With limit
// 2, "[[],[]]" passes because depth falls back to 1 between the inner arrays, while "[[[" returns
// true at the third bracket. Whether brackets match is left to the parser.
bool NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Skip the string: up to the first quote not escaped by a backslash.
      ++i;
      while (i < text.size()) {
        i += JsonStringRun(text.substr(i), JsonRunEnd::Quote);
        // Leaves i on the closing quote, which the outer loop's increment then steps over.
        if (i >= text.size() || text[i] == '"') break;
        // If the text ends right after the backslash, i passes the end and both loops stop.
        i += 2;  // a backslash and the byte it escapes
      }
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

namespace {
// Length of the well-formed UTF-8 sequence at p (lead byte >= 0x80), or 0 when it is not one.
size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
  // Lead bytes that can never start a valid sequence (0x80 to 0xC1, and 0xF5 up) end in the final
  // else. C3 A9 gives 2; E0 80 80 gives 0, because its second byte is below 0xA0.
  const unsigned char c = p[0];
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte, against overlong forms and surrogates
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c == 0xE0) n = 3, lo = 0xA0;
  else if (c >= 0xE1 && c <= 0xEC) n = 3;
  else if (c == 0xED) n = 3, hi = 0x9F;
  else if (c >= 0xEE && c <= 0xEF) n = 3;
  else if (c == 0xF0) n = 4, lo = 0x90;
  else if (c >= 0xF1 && c <= 0xF3) n = 4;
  else if (c == 0xF4) n = 4, hi = 0x8F;
  else return 0;
  // The length test must come first: it keeps p[1] and the bytes after it inside the text.
  if (static_cast<size_t>(end - p) < n || p[1] < lo || p[1] > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  return n;
}
}  // namespace

void AppendJsonString(std::string& out, std::string_view text, bool keepBytes) {
  static const char* const kHex = "0123456789abcdef";
  out.reserve(out.size() + text.size() + 2);
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    // Copy the run of bytes that need nothing in one go.
    const size_t run = JsonStringRun(std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p)),
                                     keepBytes ? JsonRunEnd::Escape : JsonRunEnd::EscapeOrUtf8);
    out.append(reinterpret_cast<const char*>(p), run);
    p += run;
    if (p == end) break;
    const unsigned char c = *p;
    if (c >= 0x80) {
      if (const size_t n = keepBytes ? 1 : Utf8SequenceLength(p, end)) {
        out.append(reinterpret_cast<const char*>(p), n);
        p += n;
      } else {
        // Only one byte is consumed per replacement, so a broken sequence cannot swallow what
        // follows: E2 82 before a quote gives two U+FFFD and then an escaped quote.
        out += "\xEF\xBF\xBD";
        ++p;
      }
      continue;
    }
    // What is left here is a quote, a backslash or a control character below 0x20.
    ++p;
    out.push_back('\\');
    switch (c) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case '\b': out.push_back('b'); break;
      case '\f': out.push_back('f'); break;
      case '\n': out.push_back('n'); break;
      case '\r': out.push_back('r'); break;
      case '\t': out.push_back('t'); break;
      default:
        out.append("u00", 3);
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
  }
  out += '"';
}

std::optional<nlohmann::json> LoadJsonObject(const FileLayer& files, const fs::path& path,
                                             std::string_view what, bool quiet) {
  const std::string name(what);
  ReadResult read = files.Read(path);
  if (read.status == ReadStatus::Missing) return nlohmann::json::object();
  if (read.status == ReadStatus::Failed) {
    Log::Error(name + ": cannot read " + path.string() + " (" + read.error + "); it is kept and not written");
    return std::nullopt;
  }
  std::string problem;
  // Must run before the parse, so that a too deep document is never built.
  if (NestsDeeperThan(read.bytes, kMaxStoreJsonDepth)) {
    problem = "nested deeper than " + std::to_string(kMaxStoreJsonDepth) + " levels";
  } else {
    // An empty file also lands in the catch, since no bytes are not valid JSON.
    try {
      nlohmann::json doc = nlohmann::json::parse(read.bytes);
      if (doc.is_object()) return doc;
      problem = "not a JSON object";
    } catch (const nlohmann::json::exception& e) {
      problem = quiet ? "not valid JSON" : e.what();
    }
  }
  // The rename has to succeed before an empty object is returned, because that result lets the
  // caller write to path.
  if (!files.SetAside(path)) {
    Log::Error(name + ": " + path.string() + " is damaged (" + problem +
               ") and cannot be renamed aside; it is kept and not written");
    return std::nullopt;
  }
  Log::Error(name + ": " + path.string() + " is damaged (" + problem + "); renamed to " +
             path.filename().string() + ".corrupt and read as empty");
  return nlohmann::json::object();
}

}  // namespace engine::storage
