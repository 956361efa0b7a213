#pragma once
// File and folder operations for sub-games: listing, copying, cleaning, whole-file reads and writes, and
// a guarded text write that never fails outward. Plain operations let file errors reach the caller
// (std::filesystem::filesystem_error or std::runtime_error).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace OrvoFramework {

// Text encodings of the read and write operations. Reads skip a UTF-8 byte-order mark either way.
enum class FileEncoding {
  Utf8,         // no byte-order mark
  Utf8WithBom,  // EF BB BF in front
};

class FileHelper {
 public:
  // Appends every file under the folder, the folder's own files first, then each subfolder's, depth
  // first; each path is the folder's path joined with the name. A missing folder adds nothing.
  static void GetAllFiles(std::vector<std::string>& files, const std::string& dir);
  // Deletes every subfolder with its contents, then every file; the folder stays. A missing folder is
  // left alone.
  static void CleanDirectory(const std::string& dir);
  // Copies a folder tree, overwriting files. A target that is the source or lies inside it (compared by
  // normalised path components, so a sibling that merely shares leading text is fine) raises
  // std::runtime_error "父目录不能拷贝到子目录！" before anything is touched. A missing source does
  // nothing.
  static void CopyDirectory(const std::string& srcDir, const std::string& targetDir);
  // Only when the source exists.
  static void Copy(const std::string& source, const std::string& dest, bool overwrite);
  // Only when the source exists: copies it over the destination, then deletes the source.
  static void Move(const std::string& source, const std::string& dest);
  static void Delete(const std::string& path);
  static bool IsExists(const std::string& path);
  // Whether the path lies in the app's package folder; only ever true on Android. readPath is the path
  // without the package folder's length in front, or nothing.
  static bool IsAndroidReadOnlyPath(const std::string& path, std::optional<std::string>& readPath);

  static std::vector<uint8_t> ReadAllBytes(const std::string& path);
  static std::string ReadAllText(const std::string& path, FileEncoding encoding = FileEncoding::Utf8);
  // Lines split at "\n", "\r\n" or "\r"; a final line break opens no empty line.
  static std::vector<std::string> ReadAllLines(const std::string& path,
                                               FileEncoding encoding = FileEncoding::Utf8);
  static void WriteAllText(const std::string& path, const std::string& content,
                           FileEncoding encoding = FileEncoding::Utf8WithBom);
  // Each line followed by "\n".
  static void WriteAllLines(const std::string& path, const std::vector<std::string>& lines,
                            FileEncoding encoding = FileEncoding::Utf8WithBom);
  static void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
  // Creates the folder, clears a read-only flag, and replaces the file with the text (UTF-8 without a
  // byte-order mark) through a temporary file, so a failed write keeps the old file. Any failure is
  // logged "SafeWriteAllText failed! path = {0} with err = {1}" and gives false; an empty path gives
  // false without a log line.
  static bool SafeWriteAllText(const std::string& outFile, const std::string& text);
  // An empty path does nothing; else creates the file's folder when it is missing.
  static void CheckFileAndCreateDirWhenNeeded(const std::string& filePath);
  // An empty path does nothing; else creates the folder when it is missing.
  static void CheckDirAndCreateWhenNeeded(const std::string& folderPath);
};

}  // namespace OrvoFramework
