#include "subgames/kit/records/FileToolkit.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/storage/FileLayer.h"
#include "framework/kernel/Log.h"

namespace fs = std::filesystem;

namespace OrvoFramework {
namespace {

// A read-only file or folder must not stop an overwrite or a deletion.
void ResetAttributes(const fs::path& path) {
  std::error_code ec;
  const bool isDir = fs::is_directory(path, ec);
  fs::permissions(path, isDir ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::add, ec);
}

std::vector<std::string> FilesBelow(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    if (FileToolkit::MatchesPattern(entry.path().filename().string(), pattern)) found.push_back(entry.path().string());
  }
  return found;
}

}  // namespace

bool FileToolkit::MatchesPattern(const std::string& name, const std::string& pattern) {
  // Greedy wildcard match with one backtrack point for the last "*".
  size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

void FileToolkit::CheckDirAndCreateWhenNeeded(const std::string& folderPath) {
  if (folderPath.empty()) return;
  if (!fs::is_directory(folderPath)) fs::create_directories(folderPath);
}

void FileToolkit::CheckFileAndCreateDirWhenNeeded(const std::string& filePath) {
  if (filePath.empty()) return;
  const fs::path folder = fs::absolute(fs::path(filePath)).parent_path();
  if (!folder.empty() && !fs::is_directory(folder)) fs::create_directories(folder);
}

bool FileToolkit::WriteText(const std::string& outFile, const std::string& text, bool logFailure) {
  if (outFile.empty()) return false;
  std::string error;
  try {
    CheckFileAndCreateDirWhenNeeded(outFile);
    if (fs::exists(outFile)) ResetAttributes(outFile);
    if (engine::storage::FileLayer::Default().WriteAtomically(outFile, text, 0644, &error)) return true;
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (logFailure) Log::Error("SafeWriteAllText failed! path = {0} with err = {1}", outFile, error);
  return false;
}

bool FileToolkit::SafeWriteAllText(const std::string& outFile, const std::string& text) {
  return WriteText(outFile, text, true);
}

std::vector<std::string> FileToolkit::GetAllExcelFiles(const std::string& pattern) {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator("Assets")) {
    if (!entry.is_directory()) continue;
    const std::string config = Combine(FormatToEnginePath(entry.path().string()), "Config");
    if (!fs::is_directory(config)) continue;
    for (auto& file : FilesBelow(config, pattern)) files.push_back(FormatToEnginePath(file));
  }
  return files;
}

std::string FileToolkit::Combine(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  if (a.back() == '/' || b.front() == '/') return a + b;
  return a + "/" + b;
}

std::string FileToolkit::FormatToEnginePath(const std::string& path) {
  std::string result = path;
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

std::vector<std::string> FileToolkit::GetAllFileNames(const std::string& path, const std::string& pattern) {
  std::vector<std::string> names;
  for (const auto& file : FilesBelow(path, pattern)) names.push_back(GetFileNameWithoutExtension(file));
  return names;
}

std::string FileToolkit::FormatToSysFilePath(const std::string& path) {
  std::string result = path;
  std::replace(result.begin(), result.end(), '/', '\\');
  return result;
}

bool FileToolkit::ClearDir(const std::string& folderPath, bool logFailure) {
  if (folderPath.empty()) return true;
  try {
    if (fs::is_directory(folderPath)) DeleteDirectory(folderPath);
    fs::create_directories(folderPath);
    return true;
  } catch (const std::exception& e) {
    if (logFailure) Log::Error("SafeClearDir failed! path = {0} with err = {1}", folderPath, std::string(e.what()));
    return false;
  }
}

bool FileToolkit::SafeClearDir(const std::string& folderPath) { return ClearDir(folderPath, true); }

void FileToolkit::DeleteDirectory(const std::string& dirPath) {
  ResetAttributes(dirPath);
  std::vector<fs::path> files, folders;
  for (const auto& entry : fs::directory_iterator(dirPath)) {
    if (entry.is_directory() && !entry.is_symlink()) {
      folders.push_back(entry.path());
    } else {
      files.push_back(entry.path());
    }
  }
  for (const auto& file : files) {
    ResetAttributes(file);
    fs::remove(file);
  }
  for (const auto& folder : folders) DeleteDirectory(folder.string());
  fs::remove(dirPath);
}

std::optional<std::vector<std::string>> FileToolkit::GetSpecifyFilesInFolder(const std::string& path,
                                                                             const std::string& pattern) {
  if (path.empty()) return std::nullopt;
  return FilesBelow(path, pattern);
}

std::string FileToolkit::GetFileNameWithoutExtension(const std::string& path) {
  return fs::path(FormatToEnginePath(path)).stem().string();
}

}  // namespace OrvoFramework
