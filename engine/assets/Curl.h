#pragma once
// libcurl set-up shared by the requests and the downloader.
#include <string>
#include <string_view>

namespace engine::assets {

class Curl {
 public:
  // Initialises libcurl once per process; safe from any thread.
  static void EnsureReady();
  // Percent-encodes everything but unreserved characters, so data never changes a URL's shape.
  static std::string Escape(std::string_view text);
};

}  // namespace engine::assets
