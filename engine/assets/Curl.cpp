/*
 * Sets up libcurl once for the whole process and percent-encodes text for use inside a URL.
 */
#include "engine/assets/Curl.h"

#include <curl/curl.h>

#include <mutex>

namespace engine::assets {

void Curl::EnsureReady() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Curl::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so a UTF-8 byte such as 0xE9 gives the table indexes 14 and 9, written "%E9", and
  // not a negative one.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0f]);
    }
  }
  return out;
}

}  // namespace engine::assets
