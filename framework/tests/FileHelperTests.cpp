// Files and paths: path joining, byte-size texts, folder listing, cleaning and copying (a target inside
// the source is refused, a sibling with the same leading text is not), whole-file texts and the guarded
// write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/DataFolders.h"
#include "framework/kernel/GameFrameworkException.h"
#include "framework/kernel/GameFrameworkLog.h"
#include "framework/utility/FileHelper.h"
#include "framework/utility/PathHelper.h"
#include "framework/utility/UtilityFile.h"
#include "framework/utility/UtilityPath.h"

namespace OrvoFramework::Tests {
namespace {

namespace fs = std::filesystem;

// Keeps the message texts and drops the level, so a test can count the log lines and compare their
// wording.
struct Recorder : GameFrameworkLog::ILogHelper {
  std::vector<std::string> lines;
  void Log(GameFrameworkLogLevel, std::string_view message) override { lines.emplace_back(message); }
};

// Gives each test its own folder, named after the process and the test, so that parallel runs do
// not touch each other's files. SetUp also clears the folder first, in case an earlier run left
// one under the same name.
class FileHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("orvo_filehelper_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // The error_code overloads keep a failed cleanup from throwing out of TearDown.
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root_, ignored);
    // The log helper is global; without this, a later test's log lines would still go to this
    // test's recorder.
    GameFrameworkLog::SetLogHelper(nullptr);
  }
  std::string P(const std::string& relative) const { return (root_ / relative).string(); }
  // Creates missing parent folders and replaces the content of a file that already exists.
  void Touch(const std::string& relative, const std::string& text = "x") {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }
  fs::path root_;
};

// A slash is added only where neither side of the seam brings a separator, and a backslash counts
// as one. Nothing is collapsed: "a/" and "/b" keep both slashes and give "a//b". An empty first
// part still forms a seam, hence "/b".
TEST(PathHelper, CombineJoinsWithOneSlashAtEverySeam) {
  struct Case {
    std::vector<std::string> parts;
    std::string expected;
  };
  const Case cases[] = {
      {{"a", "b/", "c"}, "a/b/c"}, {{"a", "/b"}, "a/b"},   {{"a"}, "a"},      {{"a\\", "b"}, "a\\b"},
      {{"a", "\\b"}, "a\\b"},      {{"a/", "/b"}, "a//b"}, {{"", "b"}, "/b"}, {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PathHelper::Combine(c.parts), c.expected) << c.expected;
}

TEST(PathHelper, FoldersFollowTheAppsDataFolders) {
  engine::storage::DataFolders::SetContent("C:\\game\\content");
  engine::storage::DataFolders::SetPersistentData("/home/kid/.local/share/orvoland");
  EXPECT_EQ(PathHelper::AppResPath(), "C:/game/content");
  EXPECT_EQ(PathHelper::AppResPath4Web(), "C:/game/content");
  EXPECT_EQ(PathHelper::AppHotfixResPath(), "/home/kid/.local/share/orvoland/Orvoland/");
  // The folders are set through static calls, so the made-up paths would otherwise leak into later
  // tests.
  engine::storage::DataFolders::Reset();
  EXPECT_EQ(PathHelper::NormalizePath("a\\b\\c"), "a/b/c");
  EXPECT_EQ(PathHelper::GetPlatformName(), "Android");
  // Off Android nothing counts as the package folder.
  std::optional<std::string> readPath = "stale";
  // The output starts as "stale" to prove that a false answer also clears it.
  EXPECT_FALSE(FileHelper::IsAndroidReadOnlyPath(PathHelper::AppResPath() + "/a.txt", readPath));
  EXPECT_FALSE(readPath.has_value());
}

// The size is divided by 1024 only while it is strictly greater than 1024, and fractions are cut
// off. So 1048576 stops at 1024KB, while 1049600 is 1025KB, still above the limit, and becomes
// 1MB. PB is the last unit, which is why 2^62 shows as 4096PB. Negative sizes are never above the
// limit and stay in bytes.
TEST(UtilityFile, BytesSizeShiftsDownWhileAbove1024) {
  const std::pair<int64_t, std::string> cases[] = {
      {0, "0B"},
      {-5, "-5B"},
      {512, "512B"},
      {1024, "1024B"},
      {1025, "1KB"},
      {1536, "1KB"},
      {1048576, "1024KB"},
      {1049600, "1MB"},
      {1LL << 40, "1024GB"},
      {(1LL << 40) + (1LL << 30), "1TB"},
      {1LL << 62, "4096PB"},
  };
  for (const auto& [size, text] : cases) EXPECT_EQ(Utility::File::GetBytesSize(size), text) << size;
  EXPECT_STREQ(Utility::Const::FileNameSuffix::Binary, ".bytes");
  EXPECT_STREQ(Utility::Const::FileNameSuffix::CSharp, ".cs");
}

TEST_F(FileHelperTest, ListsOwnFilesFirstThenEachSubfolderDepthFirst) {
  Touch("top.txt");
  Touch("sub/inner.txt");
  Touch("sub/deeper/deep.txt");
  // The list starts with an entry to show that results are appended, not written over what the
  // caller already has.
  std::vector<std::string> files = {"kept"};
  FileHelper::GetAllFiles(files, root_.string());
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0], "kept");
  EXPECT_EQ(files[1], P("top.txt"));
  EXPECT_EQ(files[2], P("sub/inner.txt"));
  EXPECT_EQ(files[3], P("sub/deeper/deep.txt"));
  // A missing folder adds nothing and raises no error.
  FileHelper::GetAllFiles(files, P("missing"));
  EXPECT_EQ(files.size(), 4u);
}

TEST_F(FileHelperTest, CleanDirectoryEmptiesTheFolderAndKeepsIt) {
  Touch("a.txt");
  Touch("sub/b.txt");
  FileHelper::CleanDirectory(root_.string());
  EXPECT_TRUE(fs::is_directory(root_));
  EXPECT_TRUE(fs::is_empty(root_));
  EXPECT_NO_THROW(FileHelper::CleanDirectory(P("missing")));
}

TEST_F(FileHelperTest, CopyDirectoryRefusesATargetInsideTheSourceButNotASiblingWithTheSameStart) {
  Touch("dir/a.txt", "one");
  Touch("dir/sub/b.txt", "two");
  // The source itself counts as inside, with or without a trailing slash. The last target reaches
  // dir only once ".." is resolved, and its folder "other" does not exist, so comparing the raw
  // text would miss it.
  for (const std::string target : {"dir", "dir/", "dir/inner", "dir/sub/x", "other/../dir/inner"}) {
    try {
      FileHelper::CopyDirectory(P("dir"), P(target));
      ADD_FAILURE() << target << " must be refused";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "父目录不能拷贝到子目录！") << target;
    }
  }
  // The refusal has to come before any folder is created, or a refused copy would leave empty
  // folders behind.
  EXPECT_FALSE(fs::exists(P("dir/inner")));
  EXPECT_FALSE(fs::exists(P("other")));

  // "dir2" starts with the text "dir" but is no part of it.
  Touch("dir2/a.txt", "old");
  FileHelper::CopyDirectory(P("dir"), P("dir2"));
  // The existing file held "old", so copying into a folder overwrites files of the same name.
  EXPECT_EQ(FileHelper::ReadAllText(P("dir2/a.txt")), "one");
  EXPECT_EQ(FileHelper::ReadAllText(P("dir2/sub/b.txt")), "two");
  // A missing source is skipped quietly, without creating the target folder.
  EXPECT_NO_THROW(FileHelper::CopyDirectory(P("missing"), P("elsewhere")));
  EXPECT_FALSE(fs::exists(P("elsewhere")));
}

TEST_F(FileHelperTest, TextsRoundTripWithAndWithoutByteOrderMark) {
  FileHelper::WriteAllText(P("bom.txt"), "小明");
  // The default encoding writes a three-byte mark ahead of the two characters of three bytes each;
  // reading the text back strips the mark.
  EXPECT_EQ(FileHelper::ReadAllBytes(P("bom.txt")).size(), 3u + 6u);
  EXPECT_EQ(FileHelper::ReadAllText(P("bom.txt")), "小明");
  FileHelper::WriteAllText(P("plain.txt"), "a", FileEncoding::Utf8);
  EXPECT_EQ(FileHelper::ReadAllBytes(P("plain.txt")), (std::vector<uint8_t>{'a'}));
  FileHelper::WriteAllLines(P("lines.txt"), {"one", "", "three"});
  EXPECT_EQ(FileHelper::ReadAllLines(P("lines.txt")), (std::vector<std::string>{"one", "", "three"}));
  // A carriage return followed by a line feed is one break, and a lone carriage return is a break
  // too.
  Touch("crlf.txt", "a\r\nb\rc");
  EXPECT_EQ(FileHelper::ReadAllLines(P("crlf.txt")), (std::vector<std::string>{"a", "b", "c"}));
  FileHelper::WriteAllBytes(P("bytes.bin"), {0, 255});
  EXPECT_EQ(FileHelper::ReadAllBytes(P("bytes.bin")), (std::vector<uint8_t>{0, 255}));
  EXPECT_THROW(FileHelper::ReadAllText(P("missing.txt")), std::runtime_error);
}

TEST_F(FileHelperTest, CopyMoveAndDeleteActOnlyOnExistingSources) {
  Touch("a.txt", "a");
  FileHelper::Copy(P("missing"), P("b.txt"), true);
  EXPECT_FALSE(FileHelper::IsExists(P("b.txt")));
  FileHelper::Copy(P("a.txt"), P("b.txt"), false);
  EXPECT_EQ(FileHelper::ReadAllText(P("b.txt")), "a");
  Touch("c.txt", "c");
  // b.txt already exists with "a" at this point, so Move must replace its target.
  FileHelper::Move(P("c.txt"), P("b.txt"));
  EXPECT_FALSE(FileHelper::IsExists(P("c.txt")));
  EXPECT_EQ(FileHelper::ReadAllText(P("b.txt")), "c");
  FileHelper::Delete(P("b.txt"));
  EXPECT_FALSE(FileHelper::IsExists(P("b.txt")));
  // Only the folders above the file are made here, while the directory variant below creates the
  // whole path it is given.
  FileHelper::CheckFileAndCreateDirWhenNeeded(P("x/y/z.txt"));
  EXPECT_TRUE(fs::is_directory(P("x/y")));
  FileHelper::CheckDirAndCreateWhenNeeded(P("q/r"));
  EXPECT_TRUE(fs::is_directory(P("q/r")));
}

TEST_F(FileHelperTest, SafeWriteClearsReadOnlyAndNeverFailsOutward) {
  auto recorder = std::make_shared<Recorder>();
  GameFrameworkLog::SetLogHelper(recorder);
  Touch("locked.txt", "old");
  // Leaves the owner only read permission, so the write must lift the protection itself before it
  // can replace the text.
  fs::permissions(P("locked.txt"), fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_TRUE(FileHelper::SafeWriteAllText(P("locked.txt"), "new"));
  // Exactly three bytes: unlike WriteAllText by default, the guarded write adds no byte order
  // mark.
  EXPECT_EQ(FileHelper::ReadAllBytes(P("locked.txt")), (std::vector<uint8_t>{'n', 'e', 'w'}));
  EXPECT_TRUE(FileHelper::SafeWriteAllText(P("made/here.txt"), "x"));
  // An empty path is answered with false but is not logged, as the empty recorder below confirms.
  EXPECT_FALSE(FileHelper::SafeWriteAllText("", "x"));
  EXPECT_TRUE(recorder->lines.empty());

  // A folder that cannot be written to: false, one log line, the old file untouched.
  Touch("closed/keep.txt", "kept");
  fs::permissions(P("closed"), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  // Root ignores permission bits, so the write would not fail and the case is skipped for it.
  if (::geteuid() != 0) {
    // keep.txt itself is still writable; the expected failure comes from the folder, whose entries
    // cannot be changed.
    EXPECT_FALSE(FileHelper::SafeWriteAllText(P("closed/keep.txt"), "lost"));
    ASSERT_EQ(recorder->lines.size(), 1u);
    // Searching from position 0 with rfind makes this a prefix test, since the error text after it
    // depends on the system.
    EXPECT_EQ(recorder->lines[0].rfind(
                  "SafeWriteAllText failed! path = " + P("closed/keep.txt") + " with err = ", 0),
              0u)
        << recorder->lines[0];
    EXPECT_EQ(FileHelper::ReadAllText(P("closed/keep.txt")), "kept");
  }
}

TEST(UtilityPath, RemotePathsAndRegularPaths) {
  struct Case {
    std::optional<std::string> path, remote;
  };
  // A plain path ends up with exactly three slashes after "file:", whether or not it begins with
  // one. A path that already has a scheme keeps it and only has its backslashes turned.
  const Case cases[] = {
      {"/data/app/a.txt", "file:///data/app/a.txt"},
      {"C:\\dir\\a.txt", "file:///C:/dir/a.txt"},
      {"http://host/a\\b", "http://host/a/b"},
      {"jar:file:///x", "jar:file:///x"},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utility::Path::GetRemotePath(c.path), c.remote) << c.path.value_or("null");
  EXPECT_EQ(Utility::Path::GetRegularPath("a\\b/c"), "a/b/c");
  EXPECT_EQ(Utility::Path::GetRegularPath(std::nullopt), std::nullopt);
}

TEST_F(FileHelperTest, RemoveEmptyDirectoryKeepsTheBranchWithAFile) {
  Touch("tree/keep/one/two/file.txt");
  fs::create_directories(P("tree/empty/deeper"));
  fs::create_directories(P("tree/keep/side"));
  // The result tells whether the named folder itself was removed. It is false here because of
  // file.txt, yet the empty branches beside it must still go, so the walk may not stop at the
  // first folder that has to stay.
  EXPECT_FALSE(Utility::Path::RemoveEmptyDirectory(P("tree")));
  EXPECT_FALSE(fs::exists(P("tree/empty")));
  EXPECT_FALSE(fs::exists(P("tree/keep/side")));
  EXPECT_TRUE(fs::exists(P("tree/keep/one/two/file.txt")));
  fs::create_directories(P("bare/a/b"));
  // Children go before their parent: b, then a, and bare is then empty and goes as well.
  EXPECT_TRUE(Utility::Path::RemoveEmptyDirectory(P("bare")));
  EXPECT_FALSE(fs::exists(P("bare")));
  EXPECT_FALSE(Utility::Path::RemoveEmptyDirectory(P("missing")));
  // An empty path is a caller's error and throws, whereas a missing folder merely gives false.
  EXPECT_THROW(Utility::Path::RemoveEmptyDirectory(""), GameFrameworkException);
}

}  // namespace
}  // namespace OrvoFramework::Tests
