// update_prefs.json, local_storage.json and the export commands, through the dispatcher.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "command_fixture.hpp"
#include "commands/settings_files.hpp"

namespace varn::testing {
namespace {

using SettingsFiles = CommandTest;

// Each setter must carry over the member it does not set. The expected text is exact down to the
// two-space indent and the missing newline at the end.
TEST_F(SettingsFiles, UpdatePrefsAreWrittenByteExactByEverySetter) {
  const fs::path file = root() / "varn" / "update_prefs.json";
  struct Step {
    const char* name;
    const char* args;
    const char* bytes;  // the file afterwards
  };
  // The steps share one file, so their order matters. The second puts dismissed_version above the
  // close_behavior left by the first, since the order of members is fixed. The third passes no
  // behavior, which removes that member. The fifth clears the last member and leaves {} instead of
  // deleting the file. The last stores an empty string, which is a value and not the same as an
  // absent member.
  const Step steps[] = {
      {"set_close_behavior", R"({"behavior":"quit"})", "{\n  \"close_behavior\": \"quit\"\n}"},
      {"set_dismissed_version", R"({"version":"1.2.0"})",
       "{\n  \"dismissed_version\": \"1.2.0\",\n  \"close_behavior\": \"quit\"\n}"},
      {"set_close_behavior", "{}", "{\n  \"dismissed_version\": \"1.2.0\"\n}"},
      {"set_dismissed_version", R"({"version":"\"é\"\n"})", "{\n  \"dismissed_version\": \"\\\"é\\\"\\n\"\n}"},
      {"clear_dismissed_version", "{}", "{}"},
      {"set_dismissed_version", R"({"version":""})", "{\n  \"dismissed_version\": \"\"\n}"},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(outcome(s.name, s.args), "null") << s.name << s.args;
    EXPECT_EQ(read_text(file), s.bytes) << s.name << s.args;
  }
  EXPECT_EQ(outcome("get_dismissed_version"), "\"\"");
  EXPECT_EQ(outcome("get_close_behavior"), "null");
}

// At start: the folders narrowed to their owner, and the temporary copies a killed write
// left (one of them of local_storage.json, with the session's tokens) removed; other
// files, and names that only look alike, stay.
TEST_F(SettingsFiles, StartTidiesTheAppFolders) {
  const fs::path own = root() / "varn";
  const fs::path shell = root() / "com.morvi.varn";
  // A temporary copy is named by a dot, the name of its target, a dot and six letters or digits. A
  // target that itself starts with a dot, such as .startup_pending, therefore gives two dots in
  // front.
  const char* stale[] = {".local_storage.json.Ab12Cd", ".config.json.zzzzzz", "..startup_pending.a1b2c3",
                         ".update_prefs.json.QWERTY"};
  // Near misses: the settings file itself, a suffix of three characters, one of seven, and a name
  // without the leading dot.
  const char* kept[] = {"local_storage.json", ".local_storage.json.bak", ".config.json.Ab12Cd7", "notes.Ab12Cd"};
  for (const char* name : stale) write_text(own / name, "{}");
  for (const char* name : kept) write_text(own / name, "{}");
  write_text(shell / "..window-state.json.x1Y2z3", "{}");
  write_text(shell / ".window-state.json.x1Y2z3", "{}");
  write_text(shell / ".window-state.json", "{}");
  // The name fits the pattern, dir123 being six characters, but it is a folder and so it stays.
  fs::create_directories(own / ".config.json.dir123");
  // Both folders start out wider than 0700, one at 0741 and one at 0777, so the permission checks
  // at the end pass only if the tidying narrows them.
  fs::permissions(own, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec);
  fs::permissions(shell, fs::perms::all);

  tidy_app_folders();
  for (const char* name : stale) EXPECT_FALSE(fs::exists(own / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(own / name)) << name;
  EXPECT_TRUE(fs::exists(own / ".config.json.dir123"));
  EXPECT_FALSE(fs::exists(shell / "..window-state.json.x1Y2z3"));
  EXPECT_FALSE(fs::exists(shell / ".window-state.json.x1Y2z3"));
  EXPECT_TRUE(fs::exists(shell / ".window-state.json"));
  EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(shell).permissions(), fs::perms::owner_all);
}

TEST_F(SettingsFiles, UpdatePrefsReading) {
  const fs::path file = root() / "varn" / "update_prefs.json";
  struct Case {
    std::string bytes;
    std::string dismissed;  // answer of get_dismissed_version, or "err ..."
    std::string close;      // answer of get_close_behavior
  };
  const std::string p = "err Failed to parse update prefs: ";
  // An array is read by position, dismissed_version first and close_behavior second, and may stop
  // early. A third element fails at its opening quote, column 13. Unknown members are skipped
  // whatever they hold, while a repeated known one is an error at the end of its second key,
  // column 38. For a value of the wrong type the column is that of its last character: true fills
  // columns 19 to 22 and reports 22.
  const Case cases[] = {
      {R"({"other":[1,{"x":2}],"dismissed_version":null})", "null", "null"},
      {" \n{\"close_behavior\":\"minimize\",\"zz\":5}\t\n", "null", R"("minimize")"},
      {R"(["1.0"])", R"("1.0")", "null"},
      {R"([null,"quit"])", "null", R"("quit")"},
      {"[]", "null", "null"},
      {R"(["1","quit","x"])", p + "trailing characters at line 1 column 13", ""},
      {R"({"close_behavior":"a","close_behavior":"b"})", p + "duplicate field `close_behavior` at line 1 column 38",
       ""},
      {R"({"dismissed_version":5})", p + "invalid type: integer `5`, expected a string at line 1 column 22", ""},
      {R"({"close_behavior":true})", p + "invalid type: boolean `true`, expected a string at line 1 column 22", ""},
      {"5", p + "invalid type: integer `5`, expected struct UpdatePrefs at line 1 column 1", ""},
      {R"("quit")", p + "invalid type: string \"quit\", expected struct UpdatePrefs at line 1 column 6", ""},
      {"{} x", p + "trailing characters at line 1 column 4", ""},
      {"", p + "EOF while parsing a value at line 1 column 0", ""},
      {"{\"close_behavior\":\"\xFF\"}", "err Failed to read update prefs: stream did not contain valid UTF-8", ""},
  };
  for (const Case& c : cases) {
    write_text(file, c.bytes);
    EXPECT_EQ(outcome("get_dismissed_version"), c.dismissed) << c.bytes;
    EXPECT_EQ(outcome("get_close_behavior"), c.close.empty() ? c.dismissed : c.close) << c.bytes;
    if (c.close.empty()) {  // a broken file is never repaired by a setter
      // A setter has to read the file before it can change one member, so it meets the same error
      // and stops before writing. The export fails too instead of leaving the prefs out.
      EXPECT_EQ(outcome("set_close_behavior", R"({"behavior":"quit"})"), c.dismissed);
      EXPECT_EQ(outcome("clear_dismissed_version"), c.dismissed);
      EXPECT_EQ(outcome("export_local_data"), c.dismissed);
      EXPECT_EQ(read_text(file), c.bytes);
    }
  }
  // The next save drops members of other names.
  write_text(file, R"({"other":1,"close_behavior":"quit"})");
  EXPECT_EQ(outcome("set_dismissed_version", R"({"version":"2"})"), "null");
  EXPECT_EQ(read_text(file), "{\n  \"dismissed_version\": \"2\",\n  \"close_behavior\": \"quit\"\n}");
}

TEST_F(SettingsFiles, LocalStorageRoundTripAndFileForm) {
  const fs::path file = root() / "varn" / "local_storage.json";
  EXPECT_EQ(outcome("load_local_storage"), "{}");
  EXPECT_FALSE(fs::exists(root() / "varn"));  // reading creates nothing
  EXPECT_EQ(outcome("save_local_storage", R"({"data":{}})"), "null");
  EXPECT_EQ(read_text(file), "{}");

  // The keys arrive in reverse order and are stored sorted, the empty key first. Quotes,
  // backslashes and newlines are escaped, while other text stays as UTF-8. The file is indented,
  // the answer of load_local_storage is compact.
  const std::string data = R"({"b\"q":"line\nend","a\\":"日本語 é","":""})";
  EXPECT_EQ(outcome("save_local_storage", std::string(R"({"data":)") + data + "}"), "null");
  EXPECT_EQ(read_text(file), "{\n  \"\": \"\",\n  \"a\\\\\": \"日本語 é\",\n  \"b\\\"q\": \"line\\nend\"\n}");
  EXPECT_EQ(outcome("load_local_storage"), R"({"":"","a\\":"日本語 é","b\"q":"line\nend"})");

  // The folder and the file are private: the backup holds the cloud session's tokens.
  struct stat st {};
  ASSERT_EQ(::stat((root() / "varn").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsFiles, LocalStorageReading) {
  const fs::path file = root() / "varn" / "local_storage.json";
  const std::string p = "err Failed to parse backup: ";
  struct Case {
    std::string bytes;
    std::string answer;
  };
  // Unlike the prefs, an array is refused even when empty, and null is an error rather than an
  // absent value. A repeated key is accepted here, and its last value wins. The last case cuts a
  // two-byte UTF-8 sequence after its first byte and fails on reading, before any parsing.
  const Case cases[] = {
      {" {\"k\":\"v\",\"k\":\"w\"} \n", R"({"k":"w"})"},
      {"[]", p + "invalid type: sequence, expected a map at line 1 column 0"},
      {R"([["k","v"]])", p + "invalid type: sequence, expected a map at line 1 column 0"},
      {R"({"a":1})", p + "invalid type: integer `1`, expected a string at line 1 column 6"},
      {R"({"a":null})", p + "invalid type: null, expected a string at line 1 column 9"},
      {R"({"a":"b"}})", p + "trailing characters at line 1 column 10"},
      {"{\"a\":\"\xC3\"}", "err Failed to read backup: stream did not contain valid UTF-8"},
  };
  for (const Case& c : cases) {
    write_text(file, c.bytes);
    EXPECT_EQ(outcome("load_local_storage"), c.answer) << c.bytes;
  }
}

TEST_F(SettingsFiles, WithoutAppdataEveryFileCommandFails) {
  ::unsetenv("APPDATA");
  const std::string err = "err APPDATA environment variable not found";
  for (auto [name, args] : {std::pair{"get_close_behavior", "{}"}, {"set_close_behavior", R"({"behavior":"a"})"},
                            {"get_dismissed_version", "{}"}, {"set_dismissed_version", R"({"version":"1"})"},
                            {"clear_dismissed_version", "{}"}, {"load_local_storage", "{}"},
                            {"save_local_storage", R"({"data":{}})"}, {"export_local_data", "{}"}}) {
    EXPECT_EQ(outcome(name, args), err) << name;
  }
  // Without APPDATA this command has no folder to work in, yet it still reports success.
  EXPECT_EQ(outcome("mark_startup_success"), "null");
}

TEST_F(SettingsFiles, ExportLocalData) {
  // A missing config is exported as null, missing prefs as an empty object.
  EXPECT_EQ(outcome("export_local_data"), R"({"config":null,"update_prefs":{}})");
  EXPECT_EQ(outcome("set_close_behavior", R"({"behavior":"minimize"})"), "null");
  EXPECT_EQ(outcome("export_local_data"), R"({"config":null,"update_prefs":{"close_behavior":"minimize"}})");
  write_text(config_file(), R"({"steam_id":"","profile":"","custom_history_path":"/h"})");
  EXPECT_EQ(outcome("set_dismissed_version", R"({"version":"0.9"})"), "null");
  EXPECT_EQ(outcome("export_local_data"),
            R"({"config":{"steam_id":"","profile":"","custom_history_path":"/h"},)"
            R"("update_prefs":{"dismissed_version":"0.9","close_behavior":"minimize"}})");
  write_text(config_file(), "{");
  // rfind from position 0 tests only how the text starts; the parser's own words after the prefix
  // are left open.
  EXPECT_EQ(outcome("export_local_data").rfind("err Failed to parse config: ", 0), 0u);
}

TEST_F(SettingsFiles, WriteExportFileOnlyToAPathTheSaveDialogReturned) {
  const fs::path target = root() / "export.json";
  const std::string args = R"({"path":")" + target.string() + R"(","content":"日本語\n{}"})";
  EXPECT_EQ(outcome("write_export_file", args),
            "err Failed to write export file: path was not chosen in a save dialog");
  EXPECT_FALSE(fs::exists(target));

  app->dialogs.remember(target.string());
  // 24 bytes are replaced by 12, so a write that did not cut the file would leave old text behind
  // the new.
  write_text(target, "an older, longer content");
  EXPECT_EQ(outcome("write_export_file", args), "null");
  EXPECT_EQ(read_text(target), "日本語\n{}");
  // The path may be written again without a new dialog, and empty content gives an empty file.
  EXPECT_EQ(outcome("write_export_file", R"({"path":")" + target.string() + R"(","content":""})"), "null");
  EXPECT_EQ(read_text(target), "");
  // The export is the only entry in the root, so no temporary copy was left beside it.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(root()), {}), std::vector<fs::path>{target});

  const fs::path missing = root() / "missing" / "log.txt";
  app->dialogs.remember(missing.string());
  // The path passes the dialog check, so the error comes from the file system: the missing folder
  // is not created.
  EXPECT_EQ(outcome("write_export_file", R"({"path":")" + missing.string() + R"(","content":"x"})"),
            "err Failed to write export file: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace varn::testing
