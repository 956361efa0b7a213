/*
 * Lists, copies, deletes, reads and writes files through std::filesystem and binary streams.
 * Whole-file reads go through ReadFile and writes through WriteFile, so no line-end translation
 * takes place; the text readers strip a byte-order mark, while ReadAllBytes keeps it.
 * SafeWriteAllText stands apart: it writes a neighbouring file, renames that over the target, and
 * turns a failure into a log line and false.
 */
#include "framework/utility/FileHelper.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "engine/platform/Platform.h"
#include "framework/kernel/Log.h"
#include "framework/utility/PathHelper.h"

namespace OrvoFramework {

namespace fs = std::filesystem;

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Can not open file '" + path + "' for reading.");
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Can not read file '" + path + "'.");
  return data;
}

void WriteFile(const std::string& path, const std::string& prefix, const std::string& data) {
  // Opening already empties an existing file, so a write that fails later has lost the old
  // content. SafeWriteAllText avoids this by passing a temporary path.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("Can not open file '" + path + "' for writing.");
  out << prefix << data;
  // Buffered data may fail only when it reaches the disk. Flushing brings that error out before
  // the check; the stream's destructor would swallow it.
  out.flush();
  if (!out) throw std::runtime_error("Can not write file '" + path + "'.");
}

std::string WithoutBom(std::string text) {
  // Searching backwards from position 0 tests the start of the text alone, without scanning the
  // rest.
  if (text.rfind(kBom, 0) == 0) text.erase(0, 3);
  return text;
}

// The path made absolute and normalised, "." and ".." resolved, symbolic links followed where they exist.
fs::path Normalised(const std::string& path) {
  std::error_code error;
  fs::path full = fs::weakly_canonical(fs::absolute(path), error);
  // The fallback works on the path's text alone, so symbolic links stay unresolved in it.
  if (error) full = fs::absolute(path).lexically_normal();
  // Drop a trailing separator, so "a/" and "a" compare alike.
  if (!full.has_filename() && full.has_parent_path() && full != full.root_path()) full = full.parent_path();
  return full;
}

// Whether `inner` is `outer` or lies inside it, component by component.
bool IsSameOrInside(const fs::path& outer, const fs::path& inner) {
  // With outer "/a/b", inner "/a/b/c" passes because outer runs out first; "/a/bc" fails at "b"
  // against "bc", and "/a" fails because inner runs out.
  auto o = outer.begin(), i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

void CopyTree(const fs::path& source, const fs::path& target) {
  if (!fs::is_directory(source)) return;
  fs::create_directories(target);
  // Subfolders are entered after the loop, when this folder's iterator is closed, so a deep tree
  // does not hold one open directory per level.
  std::vector<fs::path> subfolders;
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.is_directory())
      subfolders.push_back(entry.path());
    else
      fs::copy_file(entry.path(), target / entry.path().filename(), fs::copy_options::overwrite_existing);
  }
  for (const auto& sub : subfolders) CopyTree(sub, target / sub.filename());
}

}  // namespace

void FileHelper::GetAllFiles(std::vector<std::string>& files, const std::string& dir) {
  std::error_code error;
  // The error_code form gives false for a missing folder instead of throwing.
  if (!fs::is_directory(dir, error)) return;
  std::vector<std::string> subfolders;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string joined = (fs::path(dir) / entry.path().filename()).string();
    if (entry.is_directory())
      subfolders.push_back(joined);
    else
      files.push_back(joined);
  }
  for (const auto& sub : subfolders) GetAllFiles(files, sub);
}

void FileHelper::CleanDirectory(const std::string& dir) {
  std::error_code error;
  if (!fs::is_directory(dir, error)) return;
  // Entries are gathered before anything is deleted, because it is unspecified whether a directory
  // iterator notices changes made during its walk.
  std::vector<fs::path> subfolders, plainFiles;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // A link to a folder is handled as a plain file: the link goes, and the folder it points to
    // keeps its contents.
    if (entry.is_directory() && !entry.is_symlink())
      subfolders.push_back(entry.path());
    else
      plainFiles.push_back(entry.path());
  }
  for (const auto& sub : subfolders) fs::remove_all(sub);
  for (const auto& file : plainFiles) fs::remove(file);
}

void FileHelper::CopyDirectory(const std::string& srcDir, const std::string& targetDir) {
  const fs::path source = Normalised(srcDir);
  const fs::path target = Normalised(targetDir);
  // CopyTree creates the target before it lists the source. Copying "/a" to "/a/b" would therefore
  // find "b" in the listing, copy it to "/a/b/b", and go on without end.
  if (IsSameOrInside(source, target)) throw std::runtime_error("父目录不能拷贝到子目录！");
  CopyTree(source, target);
}

void FileHelper::Copy(const std::string& source, const std::string& dest, bool overwrite) {
  if (!IsExists(source)) return;
  // Without overwrite, an existing destination makes copy_file throw rather than skip.
  fs::copy_file(source, dest, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
}

void FileHelper::Move(const std::string& source, const std::string& dest) {
  if (!IsExists(source)) return;
  // Copying and then deleting also works between volumes, where a rename would fail. If the copy
  // throws, the source is still there.
  fs::copy_file(source, dest, fs::copy_options::overwrite_existing);
  fs::remove(source);
}

// A missing path is no error, but a folder that is not empty throws.
void FileHelper::Delete(const std::string& path) { fs::remove(path); }

bool FileHelper::IsExists(const std::string& path) {
  std::error_code error;
  // Folders give false, so Copy and Move silently ignore them.
  return fs::is_regular_file(path, error);
}

bool FileHelper::IsAndroidReadOnlyPath(const std::string& path, std::optional<std::string>& readPath) {
  if (engine::platform::Platform::Name() == "Android") {
    const std::string resPath = PathHelper::AppResPath();
    // The length test is on the raw path because the cut is made there, and substr throws when its
    // start lies past the end.
    if (PathHelper::NormalizePath(path).find(resPath) != std::string::npos && path.size() >= resPath.size()) {
      readPath = path.substr(resPath.size());
      return true;
    }
  }
  readPath.reset();
  return false;
}

std::vector<uint8_t> FileHelper::ReadAllBytes(const std::string& path) {
  const std::string data = ReadFile(path);
  return std::vector<uint8_t>(data.begin(), data.end());
}

std::string FileHelper::ReadAllText(const std::string& path, FileEncoding) {
  return WithoutBom(ReadFile(path));
}

std::vector<std::string> FileHelper::ReadAllLines(const std::string& path, FileEncoding encoding) {
  const std::string text = ReadAllText(path, encoding);
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      // A moved-from string has no guaranteed content, so it is cleared before the next line is
      // gathered.
      line.clear();
      // Takes "\r\n" as one break: "a\r\n\nb" gives "a", an empty line and "b".
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void FileHelper::WriteAllText(const std::string& path, const std::string& content, FileEncoding encoding) {
  WriteFile(path, encoding == FileEncoding::Utf8WithBom ? kBom : "", content);
}

void FileHelper::WriteAllLines(const std::string& path, const std::vector<std::string>& lines,
                               FileEncoding encoding) {
  // An empty list leaves this empty, so with the default encoding the file holds just the
  // byte-order mark.
  std::string content;
  for (const auto& line : lines) content += line + "\n";
  WriteAllText(path, content, encoding);
}

void FileHelper::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFile(path, "", std::string(bytes.begin(), bytes.end()));
}

bool FileHelper::SafeWriteAllText(const std::string& outFile, const std::string& text) {
  if (outFile.empty()) return false;
  try {
    // Inside the try, so a folder that cannot be created also ends in a log line and false.
    CheckFileAndCreateDirWhenNeeded(outFile);
    std::error_code error;
    if (fs::exists(outFile, error)) {
      // Adds the two owner bits and leaves the other permissions as they are.
      fs::permissions(outFile, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    }
    // Placed beside the target so that the rename stays within one volume.
    const std::string temporary = outFile + ".tmp";
    WriteFile(temporary, "", text);
    // WriteFile has flushed and closed its stream by now, so the target is replaced only by a
    // fully written text.
    fs::rename(temporary, outFile);
    return true;
  } catch (const std::exception& e) {
    std::error_code ignored;
    // The error_code form keeps a failed cleanup from throwing out of the handler.
    fs::remove(outFile + ".tmp", ignored);
    Log::Error("SafeWriteAllText failed! path = {0} with err = {1}", outFile, std::string(e.what()));
    return false;
  }
}

void FileHelper::CheckFileAndCreateDirWhenNeeded(const std::string& filePath) {
  if (filePath.empty()) return;
  const fs::path folder = fs::path(filePath).parent_path();
  // A bare name such as "a.txt" has an empty parent, which create_directories could not make.
  if (!folder.empty() && !fs::exists(folder)) fs::create_directories(folder);
}

void FileHelper::CheckDirAndCreateWhenNeeded(const std::string& folderPath) {
  if (folderPath.empty()) return;
  // Missing parents are created too, so "a/b/c" needs one call.
  if (!fs::exists(folderPath)) fs::create_directories(folderPath);
}

}  // namespace OrvoFramework
