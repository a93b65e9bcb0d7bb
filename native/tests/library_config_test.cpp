/*
 * Saves, loads and deletes config.json below a temporary APPDATA and compares exact bytes,
 * permissions and messages. Loading has three outcomes: an error, success without a configuration
 * when there is no file, and success with one. The tests therefore check the result first and the
 * optional inside it second. Several put a folder where a file belongs, or the reverse, to bring
 * about system errors that don't depend on the user's rights.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/files.hpp"
#include "library/config_file.hpp"
#include "library_fixture.hpp"

namespace varn {
namespace {

using testing::read_text;
using testing::write_text;
namespace fs = std::filesystem;

class ConfigFileTest : public testing::AppDataTest {};

TEST_F(ConfigFileTest, NoFileIsNoConfiguration) {
  // A missing file is success with an empty optional, and deleting it is success too. Neither call
  // may create the varn folder.
  auto loaded = load_config();
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_FALSE(*loaded);
  EXPECT_TRUE(delete_config());
  EXPECT_FALSE(fs::exists(root() / "varn"));
}

TEST_F(ConfigFileTest, SavesTheExactPrettyBytesAtomicallyAndPrivately) {
  ASSERT_TRUE(save_config(AppConfig{"1", "profile1", std::nullopt}));
  const std::string expected = "{\n  \"steam_id\": \"1\",\n  \"profile\": \"profile1\"\n}";
  // Guards the expected text itself: 2 + 19 + 24 + 1 bytes, with no newline after the closing
  // brace.
  ASSERT_EQ(expected.size(), 46u);
  EXPECT_EQ(read_text(config_file()), expected);
  struct stat st {};
  ASSERT_EQ(::stat(config_file().c_str(), &st), 0);
  // The file is for its owner alone, and so is the folder made for it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((root() / "varn").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Replacing leaves no temporary file behind.
  const AppConfig custom{"", "", "C:\\a \"b\""};
  // Quotes and backslashes in the custom path must be escaped on the way out and come back
  // unchanged from load_config below.
  ASSERT_TRUE(save_config(custom));
  EXPECT_EQ(read_text(config_file()),
            "{\n  \"steam_id\": \"\",\n  \"profile\": \"\",\n  \"custom_history_path\": \"C:\\\\a \\\"b\\\"\"\n}");
  // Counts the folder's entries: only config.json may remain after the second save.
  EXPECT_EQ(std::distance(fs::directory_iterator(root() / "varn"), fs::directory_iterator()), 1);
  auto loaded = load_config();
  ASSERT_TRUE(loaded && *loaded);
  EXPECT_EQ(**loaded, custom);
}

TEST_F(ConfigFileTest, CreatesMissingParentsOfAppData) {
  ::setenv("APPDATA", (root() / "a" / "b").c_str(), 1);
  // Neither "a" nor "b" exists yet, so saving has to create the whole chain of folders.
  ASSERT_TRUE(save_config(AppConfig{"1", "p", std::nullopt}));
  EXPECT_TRUE(fs::is_regular_file(root() / "a" / "b" / "varn" / "config.json"));
}

TEST_F(ConfigFileTest, ReadsWhatTheFileHolds) {
  struct Case {
    const char* text;
    AppConfig config;
  };
  // An array is read by position: Steam id, profile, custom path. The third may be left out or
  // null, and both mean no custom path. In the object form an unknown key is skipped whatever it
  // holds.
  const Case cases[] = {
      {R"({"steam_id":"1","profile":"p","custom_history_path":"/x","extra":[1,{"a":2}]})", {"1", "p", "/x"}},
      {R"({"steam_id":"1","profile":"p","custom_history_path":null})", {"1", "p", std::nullopt}},
      {R"(["1","p"])", {"1", "p", std::nullopt}},
      {R"(["1","p",null])", {"1", "p", std::nullopt}},
  };
  for (const Case& c : cases) {
    write_text(config_file(), c.text);
    auto loaded = load_config();
    ASSERT_TRUE(loaded) << c.text << ": " << loaded.error();
    ASSERT_TRUE(*loaded) << c.text;
    EXPECT_EQ(**loaded, c.config) << c.text;
  }
  // Saving back leaves the extra key and the null out.
  ASSERT_TRUE(save_config(AppConfig{"1", "p", std::nullopt}));
  EXPECT_EQ(read_text(config_file()), "{\n  \"steam_id\": \"1\",\n  \"profile\": \"p\"\n}");
}

TEST_F(ConfigFileTest, ReadAndParseFailures) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Columns show when each fault is noticed: a missing field only at the closing brace, byte 16,
  // but a repeated one as soon as its second key ends, byte 26, before its value is read.
  const Case cases[] = {
      {R"(["1"])", "Failed to parse config: invalid length 1, expected struct AppConfig with 3 elements at line 1 column 5"},
      {R"({"steam_id":"1"})", "Failed to parse config: missing field `profile` at line 1 column 16"},
      {R"({"steam_id":"1","steam_id":"2","profile":"p"})",
       "Failed to parse config: duplicate field `steam_id` at line 1 column 26"},
      {"", "Failed to parse config: EOF while parsing a value at line 1 column 0"},
      {"\xEF\xBB\xBF{}", "Failed to parse config: expected value at line 1 column 1"},
      {"\xFF", "Failed to read config: stream did not contain valid UTF-8"},
  };
  // Each message ends with the file's full path, so a user knows what to mend or remove.
  const std::string where = " (file: " + config_file().native() + ")";
  for (const Case& c : cases) {
    write_text(config_file(), c.text);
    auto loaded = load_config();
    ASSERT_FALSE(loaded) << c.text;
    EXPECT_EQ(loaded.error(), c.error + where);
  }
}

TEST_F(ConfigFileTest, FolderNamedConfigJson) {
  // A folder takes the file's name, so reading, deleting and replacing each fail with the same
  // system error under their own prefix. The folder must survive all three.
  fs::create_directories(config_file());
  EXPECT_EQ(load_config().error(),
            "Failed to read config: Is a directory (os error 21) (file: " + config_file().native() + ")");
  EXPECT_EQ(delete_config().error(), "Failed to delete config: Is a directory (os error 21)");
  EXPECT_EQ(save_config(AppConfig{"1", "p", std::nullopt}).error(),
            "Failed to write config: Is a directory (os error 21)");
  EXPECT_TRUE(fs::is_directory(config_file()));
}

TEST_F(ConfigFileTest, CreateAndDeleteFailures) {
  // A plain file now holds the name of the config folder, so the failure comes from creating the
  // folder, before any config text is written.
  write_text(root() / "varn", "a file where the folder belongs");
  EXPECT_EQ(save_config(AppConfig{"1", "p", std::nullopt}).error(),
            "Failed to create config dir: Not a directory (os error 20)");
  // Clears the way, so the next save can create the folder.
  fs::remove(root() / "varn");
  ASSERT_TRUE(save_config(AppConfig{"1", "p", std::nullopt}));
  ASSERT_TRUE(delete_config());
  EXPECT_FALSE(fs::exists(config_file()));
  ::unsetenv("APPDATA");
  // Without APPDATA there is no path to name, so the four calls pass on the same bare message,
  // with no prefix and no file.
  EXPECT_EQ(config_path().error(), "APPDATA environment variable not found");
  EXPECT_EQ(load_config().error(), "APPDATA environment variable not found");
  EXPECT_EQ(save_config(AppConfig{}).error(), "APPDATA environment variable not found");
  EXPECT_EQ(delete_config().error(), "APPDATA environment variable not found");
}

}  // namespace
}  // namespace varn
