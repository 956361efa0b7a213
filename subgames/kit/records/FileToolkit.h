#pragma once
// Static file helpers of the sub-games: folder creation, safe whole-file writes, folder clearing and
// wildcard listings. Patterns are file-name wildcards: "*" any run of characters, "?" one character.
#include <optional>
#include <string>
#include <vector>

namespace OrvoFramework {

class FileToolkit {
 public:
  FileToolkit() = delete;

  static void CheckDirAndCreateWhenNeeded(const std::string& folderPath);
  static void CheckFileAndCreateDirWhenNeeded(const std::string& filePath);
  // Replaces the file's content with the text (UTF-8, no byte-order mark) through a temporary file in the
  // same folder, so a failed write leaves the old content. False for an empty path or after the failure
  // line.
  static bool SafeWriteAllText(const std::string& outFile, const std::string& text);
  // Files below "Assets/<folder>/Config" (all depths) for every folder directly under "Assets" of the
  // working folder; listing failures reach the caller as std::filesystem::filesystem_error.
  static std::vector<std::string> GetAllExcelFiles(const std::string& pattern);
  static std::string Combine(const std::string& a, const std::string& b);
  static std::string FormatToEnginePath(const std::string& path);
  static std::vector<std::string> GetAllFileNames(const std::string& path, const std::string& pattern);
  static std::string FormatToSysFilePath(const std::string& path);
  static bool SafeClearDir(const std::string& folderPath);
  static void DeleteDirectory(const std::string& dirPath);
  // None for an empty path.
  static std::optional<std::vector<std::string>> GetSpecifyFilesInFolder(const std::string& path,
                                                                        const std::string& pattern);
  static std::string GetFileNameWithoutExtension(const std::string& path);

  // True when the whole name matches the wildcard pattern.
  static bool MatchesPattern(const std::string& name, const std::string& pattern);

 protected:
  // The two failing operations without their log line (the excavator's toolkit).
  static bool WriteText(const std::string& outFile, const std::string& text, bool logFailure);
  static bool ClearDir(const std::string& folderPath, bool logFailure);
};

}  // namespace OrvoFramework

namespace Excavator {

// The excavator story's toolkit: the same operations, but SafeWriteAllText and SafeClearDir report a
// failure only by returning false.
class FileToolkit : public OrvoFramework::FileToolkit {
 public:
  static bool SafeWriteAllText(const std::string& outFile, const std::string& text) {
    return WriteText(outFile, text, false);
  }
  static bool SafeClearDir(const std::string& folderPath) { return ClearDir(folderPath, false); }
};

}  // namespace Excavator
