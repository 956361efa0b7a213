#pragma once
// MD5 digests (RFC 1321) as 32 lower-case hex digits; the web service signs the SMS-code request with it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::shell {

class MD5Utils {
 public:
  MD5Utils() = delete;
  // Of the text's UTF-8 bytes.
  static std::string GetMD5FromString(std::string_view text);
  static std::string GetMD5FromBytes(std::string_view bytes);
  // Of a file's bytes, read as a stream; none (and an error line) when it is missing or unreadable.
  static std::optional<std::string> GetMD5FromFile(const std::filesystem::path& path);
};

}  // namespace orvo::shell
