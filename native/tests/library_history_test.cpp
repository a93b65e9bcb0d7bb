/*
 * Finds history folders, lists what they hold and counts run files, on a small tree built below a
 * temporary APPDATA. A configuration leads either to its custom folder or to the default path made
 * from Steam id and profile, and the listing starts from there. The tests mix in folders, links,
 * odd names and files in the wrong place, because the functions differ in which of these they
 * accept. Results come in byte order, so the expected lists are fixed whatever order the file
 * system gives.
 */
#include <gtest/gtest.h>

#include "library/config_file.hpp"
#include "library/history.hpp"
#include "library_fixture.hpp"

namespace varn {
namespace {

using testing::AppDataTest;
using testing::write_text;
namespace fs = std::filesystem;

// Strips the folders but keeps the order, so a comparison also checks the sorting.
std::vector<std::string> names_of(const std::vector<fs::path>& paths) {
  std::vector<std::string> names;
  for (const auto& p : paths) names.push_back(p.filename().native());
  return names;
}

// The two functions judge separately: 171.RUN has the id 171 but not the extension, which is
// case-sensitive, while abc.run has the extension but no id.
TEST(RunFileNames, ExtensionAndIdTable) {
  struct Case {
    const char* name;
    bool run_extension;
    std::optional<std::uint64_t> id;
  };
  // An id is decimal digits after at most one plus sign, within 64 bits unsigned; one past the
  // largest gives no id, and even -0 is refused. In 15.run.tmp only .tmp is removed, and "15.run"
  // is no number. A name like .run is all stem, so it has no extension.
  const Case cases[] = {
      {"170.run", true, 170},
      {"+5.run", true, 5},
      {"007.run", true, 7},
      {"0.run", true, 0},
      {"18446744073709551615.run", true, 18446744073709551615ull},
      {"18446744073709551616.run", true, std::nullopt},
      {"-1.run", true, std::nullopt},
      {"-0.run", true, std::nullopt},
      {"abc.run", true, std::nullopt},
      {"1 2.run", true, std::nullopt},
      {"++1.run", true, std::nullopt},
      {"+.run", true, std::nullopt},
      {".run", false, std::nullopt},
      {"171.RUN", false, 171},
      {"15.run.tmp", false, std::nullopt},
      {"notes.txt", false, std::nullopt},
      {"a.b.run", true, std::nullopt},
      {"..", false, std::nullopt},
  };
  for (const Case& c : cases) {
    const fs::path path = fs::path("/h") / c.name;
    EXPECT_EQ(has_run_extension(path), c.run_extension) << c.name;
    EXPECT_EQ(run_id_from_path(path), c.id) << c.name;
  }
}

class HistoryTest : public AppDataTest {};

TEST_F(HistoryTest, ResolvesDefaultAndCustomFolders) {
  fs::create_directories(history("1", "profile1"));
  auto found = resolve_history_dir(AppConfig{"1", "profile1", std::nullopt});
  ASSERT_TRUE(found) << found.error();
  EXPECT_EQ(*found, history("1", "profile1"));

  // A custom folder is used unchanged, even empty, and the default is not tried.
  auto empty = resolve_history_dir(AppConfig{"1", "profile1", ""});
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error(), "History directory not found: ");

  // The message carries the full default path, where the empty custom path above left nothing
  // after the colon.
  auto missing = resolve_history_dir(AppConfig{"2", "profile1", std::nullopt});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "History directory not found: " + history("2", "profile1").native());

  // Only existence is asked: a file passes.
  write_text(root() / "file", "x");
  EXPECT_TRUE(resolve_history_dir(AppConfig{"", "", (root() / "file").native()}));
  // The same file passes the existence test but fails once it has to be read as a folder.
  auto listed = list_run_files(AppConfig{"", "", (root() / "file").native()});
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error(), "Failed to read history dir: Not a directory (os error 20)");
}

TEST_F(HistoryTest, SteamIdAndProfileMustBePlainFolderNames) {
  fs::create_directories(root() / "SlayTheSpire2" / "saves" / "history");
  struct Case {
    std::string steam_id, profile, error;
  };
  // The Steam id is checked first, so two bad names report only the id. An absolute profile such
  // as /etc would replace the whole path when joined to it. The id with a NUL is built with its
  // length, or it would end at "a".
  const Case cases[] = {
      {"..", "..", "Invalid Steam id: .."},
      {"", "profile1", "Invalid Steam id: "},
      {"a/b", "profile1", "Invalid Steam id: a/b"},
      {"a\\b", "profile1", "Invalid Steam id: a\\b"},
      {std::string("a\0b", 3), "profile1", "Invalid Steam id: " + std::string("a\0b", 3)},
      {"1", ".", "Invalid profile: ."},
      {"1", "/etc", "Invalid profile: /etc"},
  };
  for (const Case& c : cases) {
    auto found = resolve_history_dir(AppConfig{c.steam_id, c.profile, std::nullopt});
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), c.error);
  }
  // The profile listing applies the same check to the id it is given.
  auto profiles = list_profiles("..");
  ASSERT_FALSE(profiles);
  EXPECT_EQ(profiles.error(), "Invalid Steam id: ..");
}

TEST_F(HistoryTest, ListsRunFilesInPathOrder) {
  const fs::path dir = history("1", "profile1");
  // Only the exact ending .run after a name counts, which leaves out 171.RUN, .run and notes.txt.
  for (const char* name : {"9.run", "170.run", "10.run", "A.run", "a.run", "171.RUN", ".run", "notes.txt"}) {
    write_text(dir / name, "{}");
  }
  // A folder with a matching name is listed like a file, while 5.run inside "sub" is not, since
  // subfolders aren't entered.
  fs::create_directories(dir / "x.run");
  fs::create_directories(dir / "sub");
  write_text(dir / "sub" / "5.run", "{}");
  auto files = list_run_files(AppConfig{"1", "profile1", std::nullopt});
  ASSERT_TRUE(files) << files.error();
  // Names compare as text, not as numbers: "170" precedes "9" because 1 is less than 9. Upper-case
  // A comes before lower-case a.
  EXPECT_EQ(names_of(*files), (std::vector<std::string>{"10.run", "170.run", "9.run", "A.run", "a.run", "x.run"}));
  EXPECT_EQ(files->front(), dir / "10.run");
  fs::remove_all(dir);
  // An existing but empty folder is a success with no files; only a missing one is an error.
  fs::create_directories(dir);
  files = list_run_files(AppConfig{"1", "profile1", std::nullopt});
  ASSERT_TRUE(files);
  EXPECT_TRUE(files->empty());
}

TEST_F(HistoryTest, SteamIdsAndProfilesInByteOrderWithoutLinksOrFiles) {
  // The steam folder doesn't exist yet, and that counts as no ids, not as a failure.
  auto none = list_steam_ids();
  ASSERT_TRUE(none) << none.error();
  EXPECT_TRUE(none->empty());

  fs::create_directories(steam_dir() / "9");
  fs::create_directories(steam_dir() / "10");
  write_text(steam_dir() / "11", "");
  fs::create_directories(root() / "elsewhere");
  // The link leads to a real folder, so its absence below shows that links themselves are passed
  // over.
  fs::create_directory_symlink(root() / "elsewhere", steam_dir() / "12");
  auto ids = list_steam_ids();
  ASSERT_TRUE(ids) << ids.error();
  EXPECT_EQ(*ids, (std::vector<std::string>{"10", "9"}));

  // A profile folder must start with lower-case "profile". The bare word is enough, but "prof" and
  // "Profile3" don't match.
  for (const char* name : {"profile2", "profile10", "Profile3", "backup", "prof", "profile"}) {
    fs::create_directories(steam_dir() / "10" / name);
  }
  write_text(steam_dir() / "10" / "profile_file", "");
  fs::create_directory_symlink(root() / "elsewhere", steam_dir() / "10" / "profile_link");
  auto profiles = list_profiles("10");
  ASSERT_TRUE(profiles) << profiles.error();
  // Byte order again: "profile10" comes before "profile2", and the shorter "profile" before both.
  EXPECT_EQ(*profiles, (std::vector<std::string>{"profile", "profile10", "profile2"}));

  // An unknown but well-formed id gives an empty list, unlike "..", which is an error.
  auto missing = list_profiles("77");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->empty());
}

TEST_F(HistoryTest, NamesThatAreNotUtf8ShowReplacementCharacters) {
  // 0xFF is not valid UTF-8. The result holds U+FFFD (EF BF BD) in its place, so the returned name
  // no longer equals the one on disk.
  fs::create_directories(steam_dir() / "id\xFF");
  auto ids = list_steam_ids();
  ASSERT_TRUE(ids);
  EXPECT_EQ(*ids, std::vector<std::string>{"id\xEF\xBF\xBD"});
}

TEST_F(HistoryTest, ListingErrors) {
  // A steam folder that is missing gives an empty list, but a file in its place is an error.
  write_text(steam_dir(), "not a folder");
  auto ids = list_steam_ids();
  ASSERT_FALSE(ids);
  EXPECT_EQ(ids.error(), "Failed to read steam dir: Not a directory (os error 20)");

  fs::remove(steam_dir());
  // write_text recreates the steam folder, this time with a file where the folder of id 1 belongs.
  write_text(steam_dir() / "1", "");
  auto profiles = list_profiles("1");
  ASSERT_FALSE(profiles);
  EXPECT_EQ(profiles.error(), "Failed to read profiles dir: Not a directory (os error 20)");

  ::unsetenv("APPDATA");
  for (auto result : {list_steam_ids(), list_profiles("1")}) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "APPDATA environment variable not found");
  }
  ::setenv("APPDATA", "bad\xC3", 1);
  // 0xC3 starts a two-byte sequence that never ends, so the value isn't valid UTF-8 and is
  // reported as if the variable were missing.
  EXPECT_EQ(list_steam_ids().error(), "APPDATA environment variable not found");
  EXPECT_EQ(resolve_history_dir(AppConfig{"1", "p", std::nullopt}).error(), "APPDATA environment variable not found");
}

// The checks run in order: the path exists, it is a folder, it holds at least one .run entry. The
// tree grows step by step so that each check is the first to fail in turn.
TEST_F(HistoryTest, ValidateHistoryFolder) {
  const fs::path dir = root() / "picked";
  const std::string text = dir.native();
  EXPECT_EQ(validate_history_folder(text).error(), "Directory not found: " + text);
  write_text(root() / "file", "");
  EXPECT_EQ(validate_history_folder((root() / "file").native()).error(),
            "Path is not a directory: " + (root() / "file").native());
  fs::create_directories(dir);
  EXPECT_EQ(validate_history_folder(text).error(), "No .run files found in: " + text);
  fs::create_directories(dir / "a.run");
  write_text(dir / "b.RUN", "");
  auto count = validate_history_folder(text);
  ASSERT_TRUE(count);
  // Counts the folder a.run but not b.RUN: the name decides here, not the kind of entry.
  EXPECT_EQ(*count, 1u);
  write_text(dir / "1.run", "");
  EXPECT_EQ(*validate_history_folder(text), 2u);
  // Links are followed.
  fs::create_directory_symlink(dir, root() / "link");
  EXPECT_EQ(*validate_history_folder((root() / "link").native()), 2u);
}

// The program counts as portable unless an entry named "uninstall" lies in its folder; a file and
// a folder serve equally.
TEST_F(HistoryTest, PortableUnlessUninstallMarkerBesideExecutable) {
  const fs::path exe = root() / "bin" / "varn";
  write_text(exe, "");
  EXPECT_TRUE(is_portable_at(exe));
  write_text(root() / "bin" / "uninstall", "");
  EXPECT_FALSE(is_portable_at(exe));
  fs::remove(root() / "bin" / "uninstall");
  fs::create_directories(root() / "bin" / "uninstall");
  EXPECT_FALSE(is_portable_at(exe));
  // An unknown executable path, or one without a folder part such as "varn", gives no place to
  // look and counts as not portable.
  EXPECT_FALSE(is_portable_at(std::nullopt));
  EXPECT_FALSE(is_portable_at(fs::path("varn")));
}

TEST_F(HistoryTest, RunDirectoryInfoReadsTheStoredConfiguration) {
  // Nothing has been saved yet, and here a missing configuration is an error, although load_config
  // reports it as success.
  EXPECT_EQ(run_directory_info().error(), "No configuration found. Please run initialization first.");
  const fs::path dir = history("1", "profile1");
  write_text(dir / "1.run", "{}");
  write_text(dir / "2.run", "{}");
  write_text(dir / "x.txt", "");
  ASSERT_TRUE(save_config(AppConfig{"1", "profile1", std::nullopt}));
  auto info = run_directory_info();
  ASSERT_TRUE(info) << info.error();
  // x.txt is ignored, so two files count.
  EXPECT_EQ(*info, (RunDirectoryInfo{dir.native(), 2}));
  // Only regular files count, through a link too: no folder, no dangling link.
  fs::create_directory(dir / "3.run");
  fs::create_symlink(dir / "gone", dir / "4.run");
  fs::create_symlink(dir / "1.run", dir / "5.run");
  // 1.run, 2.run and the link 5.run make three. validate_history_folder, by contrast, also counts
  // a folder named like a run file.
  EXPECT_EQ(run_directory_info()->file_count, 3u);
  // The stored configuration outlives its folder, so the error now names the missing path instead
  // of the missing configuration.
  fs::remove_all(dir);
  EXPECT_EQ(run_directory_info().error(), "History directory not found: " + dir.native());
}

}  // namespace
}  // namespace varn
