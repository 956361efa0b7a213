#pragma once
// The app's fixed folders as path texts with "/" separators, and path joining.
#include <initializer_list>
#include <string>
#include <vector>

namespace OrvoFramework {

class PathHelper {
 public:
  // Every backslash becomes "/".
  static std::string NormalizePath(std::string path);
  // The read-only folder of files shipped with the app (the built-in content folder), normalised.
  static std::string AppResPath();
  static std::string AppResPath4Web() { return AppResPath(); }
  // The persistent data folder, "/", the product name and "/".
  static std::string AppHotfixResPath();
  static std::string GetPlatformName() { return "Android"; }
  // Joins the parts with "/" wherever no slash stands at the seam: a, b/, c gives a/b/c. No parts give
  // the empty text. Main thread only (one shared builder).
  static std::string Combine(const std::vector<std::string>& paths);

  static constexpr const char* kProductName = "Orvoland";
};

}  // namespace OrvoFramework
