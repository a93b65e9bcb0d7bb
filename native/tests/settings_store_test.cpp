// The one store of the settings files: where each lives, private atomic writes, and the
// failure texts each file keeps.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/read_file.hpp"
#include "library_fixture.hpp"
#include "settings/store.hpp"

namespace varn::testing {
namespace {

using settings::File;
using SettingsStore = AppDataTest;

// Gives 0 when stat fails, which matches none of the expected modes, so a missing file fails the
// check.
unsigned mode_of(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST_F(SettingsStore, EveryFileIsWrittenPrivateInItsFolderAndReadBack) {
  struct Case {
    File file;
    const char* path;
    const char* create_dir_failure;  // prefix of the text when the folder cannot be made
  };
  // Window state has no prefix of its own. An empty prefix matches every text, so for that file
  // the last loop checks only that writing fails.
  const Case cases[] = {
      {File::Config, "varn/config.json", "Failed to create config dir: "},
      {File::UpdatePrefs, "varn/update_prefs.json", "Failed to create prefs dir: "},
      {File::LocalStorage, "varn/local_storage.json", "Failed to create dir: "},
      {File::WindowState, "com.morvi.varn/.window-state.json", ""},
  };
  for (const Case& c : cases) {
    const fs::path file = root() / c.path;
    EXPECT_EQ(*settings::path_of(c.file), file);
    // Before the first write, a missing file is a success that holds no text, not an error.
    EXPECT_EQ(settings::read_text(c.file).value(), std::nullopt) << c.path;
    ASSERT_TRUE(settings::write_text(c.file, "{\"é\":1}")) << c.path;
    EXPECT_EQ(settings::read_text(c.file).value(), std::optional<std::string>("{\"é\":1}")) << c.path;
    EXPECT_EQ(mode_of(file), 0600u) << c.path;
    EXPECT_EQ(mode_of(file.parent_path()), 0700u) << c.path;
    // No temporary copy stays beside the file.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
      EXPECT_EQ(entry.path().filename().string().find(file.filename().string() + "."), std::string::npos)
          << entry.path();
  }
  // A plain file now bears the name of each folder, so making the folder fails for every user,
  // even one whom permission bits would not stop.
  fs::remove_all(root());
  write_text(root() / "varn", "a file where the folder belongs");
  write_text(root() / "com.morvi.varn", "a file where the folder belongs");
  for (const Case& c : cases) {
    auto written = settings::write_text(c.file, "{}");
    ASSERT_FALSE(written) << c.path;
    EXPECT_EQ(written.error().rfind(c.create_dir_failure, 0), 0u) << written.error();
  }
}

TEST_F(SettingsStore, OnlyConfigFailuresNameTheirFile) {
  // The byte FF occurs in no valid UTF-8 text, so the failure comes from reading, before any
  // parsing.
  write_text(root() / "varn" / "config.json", "\xFF");
  write_text(root() / "varn" / "update_prefs.json", "\xFF");
  const std::string config = path_text(root() / "varn" / "config.json");
  EXPECT_EQ(settings::read_text(File::Config).error(),
            "Failed to read config: stream did not contain valid UTF-8 (file: " + config + ")");
  // parse_failure only words the error from the reason it is given. It needs no broken file: none
  // was written for LocalStorage, which is asked about below.
  EXPECT_EQ(settings::parse_failure(File::Config, "bad").message, "Failed to parse config: bad (file: " + config + ")");
  EXPECT_EQ(settings::read_text(File::UpdatePrefs).error(), "Failed to read update prefs: stream did not contain valid UTF-8");
  EXPECT_EQ(settings::parse_failure(File::LocalStorage, "bad").message, "Failed to parse backup: bad");
}

TEST_F(SettingsStore, RemovingAMissingFileIsNoFailure) {
  // The first call finds nothing to remove and succeeds; the second must really delete the file.
  EXPECT_TRUE(settings::remove(File::Config));
  write_text(root() / "varn" / "config.json", "{}");
  EXPECT_TRUE(settings::remove(File::Config));
  EXPECT_FALSE(fs::exists(root() / "varn" / "config.json"));
}

}  // namespace
}  // namespace varn::testing
