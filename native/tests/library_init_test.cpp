/*
 * Exercises start-up detection, reset and the two ways of saving a choice against a real directory
 * tree that each test builds step by step. A call goes through quiet and its answer is compared
 * with the expected status or error text; many steps then also compare the config file on disk and
 * the contents of the cache. Those three can disagree on purpose, for example when a reset deletes
 * the file but leaves the cache filled. Steps within a test depend on the folders left by earlier
 * steps, so their order matters.
 */
#include <gtest/gtest.h>

#include "cache/initialize.hpp"
#include "library/config_file.hpp"
#include "library_fixture.hpp"

namespace varn {
namespace {

using testing::read_text;
using testing::run_json;
using testing::write_text;
namespace fs = std::filesystem;

class InitializeTest : public testing::AppDataTest {
 protected:
  // Runs `f` with its log lines (those of the cache fill) kept off the test output.
  template <class F>
  auto quiet(F f) {
    ::testing::internal::CaptureStderr();
    // The result is held in a local because the capture has to end after f has run and before the
    // caller's assertions print anything.
    auto result = f();
    ::testing::internal::GetCapturedStderr();
    return result;
  }
  Result<InitStatus> init() { return quiet([&] { return initialize(cache, sink); }); }
  Result<InitStatus> reset() { return quiet([&] { return reset_to_auto_detect(cache, sink); }); }
  // Unwraps the outer Result unchecked, so it suits steps where the config file must load; the
  // inner optional tells an absent configuration from a stored one.
  std::optional<AppConfig> stored() { return *load_config(); }

  // Declared before cache, which takes its factory from this member; members are built in
  // declaration order and destroyed in reverse.
  testing::FakeWatches watches;
  std::shared_ptr<testing::RecordingSink> sink = std::make_shared<testing::RecordingSink>();
  RunCache cache{watches.factory()};
};

// Expected value for a finished detection; leaving out custom means a configuration found by id
// and profile, not by a picked folder.
InitStatus ready(std::string steam_id, std::string profile, std::optional<std::string> custom = std::nullopt) {
  return InitReady{AppConfig{std::move(steam_id), std::move(profile), std::move(custom)}};
}

TEST_F(InitializeTest, DetectionStates) {
  auto status = init();
  ASSERT_TRUE(status) << status.error();
  EXPECT_EQ(*status, InitStatus{InitNoSteamIds{}});

  // One Steam id without a profile folder: still no_steam_ids, never an empty choice.
  fs::create_directories(steam_dir() / "76561" / "backup");
  EXPECT_EQ(*init(), InitStatus{InitNoSteamIds{}});

  // Created in descending order while the expected list is ascending, so the result can't depend
  // on creation order. The backup folder from the step before must not show up as a profile.
  fs::create_directories(steam_dir() / "76561" / "profile2");
  fs::create_directories(steam_dir() / "76561" / "profile1");
  EXPECT_EQ(*init(), (InitStatus{InitChooseProfile{"76561", {"profile1", "profile2"}}}));

  // With two ids the question is which id, and it comes before any look at profiles: 100 is
  // offered although it has no profile folder.
  fs::create_directories(steam_dir() / "100");
  EXPECT_EQ(*init(), (InitStatus{InitChooseSteamId{{"100", "76561"}}}));
  // A pending choice leaves no trace: nothing is written and the cache is not filled until the
  // user decides.
  EXPECT_FALSE(fs::exists(config_file()));
  EXPECT_FALSE(cache.current_config());
}

TEST_F(InitializeTest, SingleProfileIsSavedAndFilled) {
  // One id with one profile leaves nothing to ask, so this call detects, saves and fills in one
  // go.
  write_text(history("1", "profile1") / "10.run", run_json());
  EXPECT_EQ(*init(), ready("1", "profile1"));
  EXPECT_EQ(stored(), (AppConfig{"1", "profile1", std::nullopt}));
  EXPECT_EQ(cache.all_summaries().size(), 1u);
  // A stored configuration whose folder exists is used without rewriting the file.
  const auto before = fs::last_write_time(config_file());
  EXPECT_EQ(*init(), ready("1", "profile1"));
  EXPECT_EQ(fs::last_write_time(config_file()), before);
}

TEST_F(InitializeTest, ProfileWithoutHistoryFolderIsStillReady) {
  fs::create_directories(steam_dir() / "1" / "profile1");
  EXPECT_EQ(*init(), ready("1", "profile1"));
  EXPECT_TRUE(fs::exists(config_file()));
  EXPECT_FALSE(cache.current_config());  // the fill failed silently
  // The file saved by the first call must not turn the second answer into a choice or an error.
  EXPECT_EQ(*init(), ready("1", "profile1"));
}

TEST_F(InitializeTest, StoredConfigurations) {
  // A deleted custom folder is forgotten in favour of what detection finds.
  fs::create_directories(history("1", "profile1"));
  // A custom configuration leaves id and profile empty and carries the path alone; the folder
  // "gone" is not created here.
  ASSERT_TRUE(save_config(AppConfig{"", "", (root() / "gone").native()}));
  EXPECT_EQ(*init(), ready("1", "profile1"));
  EXPECT_EQ(stored(), (AppConfig{"1", "profile1", std::nullopt}));

  // A stored folder that is a file, or holds no run file, is ready as it is.
  write_text(root() / "file", "");
  // Start-up accepts a stored path that is a plain file, while save_custom_path refuses one when
  // it is picked.
  const AppConfig custom{"", "", (root() / "file").native()};
  ASSERT_TRUE(save_config(custom));
  EXPECT_EQ(*init(), InitStatus{InitReady{custom}});
  EXPECT_EQ(stored(), custom);

  // Folder missing and detection ends in a choice: the file stays.
  const AppConfig missing{"9", "profile1", std::nullopt};
  ASSERT_TRUE(save_config(missing));
  // The second id makes detection ambiguous, so there is no single result that could replace the
  // stored configuration.
  fs::create_directories(steam_dir() / "2");
  EXPECT_EQ(*init(), (InitStatus{InitChooseSteamId{{"1", "2"}}}));
  EXPECT_EQ(stored(), missing);
}

TEST_F(InitializeTest, ErrorsPassThrough) {
  // A lone brace is one character long, which is why the parser reports the end of input at column
  // 1.
  write_text(config_file(), "{");
  auto status = init();
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), "Failed to parse config: EOF while parsing an object at line 1 column 1 (file: " +
                                config_file().native() + ")");
  // The same error twice shows that a failed start leaves the broken file in place; it takes a
  // reset to get past it.
  EXPECT_EQ(init().error(), status.error());
  // The reset removes the unreadable file and detects.
  EXPECT_EQ(*reset(), InitStatus{InitNoSteamIds{}});
  EXPECT_FALSE(fs::exists(config_file()));

  // "steam" is a file: also with a stored configuration whose folder is missing.
  ASSERT_TRUE(save_config(AppConfig{"9", "profile1", std::nullopt}));
  write_text(steam_dir(), "");
  EXPECT_EQ(init().error(), "Failed to read steam dir: Not a directory (os error 20)");

  fs::remove(config_file());
  // A directory at the config path can't be unlinked as a file. The steam path is still a plain
  // file, so getting the delete error and not the steam one proves that the reset deletes before
  // it detects.
  fs::create_directories(config_file());
  EXPECT_EQ(reset().error(), "Failed to delete config: Is a directory (os error 21)");
}

TEST_F(InitializeTest, ResetKeepsTheCacheUntilTheNextFill) {
  write_text(history("1", "profile1") / "10.run", run_json());
  ASSERT_TRUE(init());
  // A second id makes the reset end in a choice. With one id it would detect the same profile
  // again and refill, hiding whether the old contents were kept.
  fs::create_directories(steam_dir() / "2");
  EXPECT_EQ(*reset(), (InitStatus{InitChooseSteamId{{"1", "2"}}}));
  EXPECT_FALSE(fs::exists(config_file()));
  EXPECT_EQ(cache.current_config(), (AppConfig{"1", "profile1", std::nullopt}));
  EXPECT_EQ(cache.all_summaries().size(), 1u);
}

TEST_F(InitializeTest, SaveUserConfig) {
  ASSERT_TRUE(save_config(AppConfig{"1", "old", std::nullopt}));
  // The profile folder exists but its history folder does not, which is enough to refuse the
  // choice and keep the old file.
  fs::create_directories(steam_dir() / "1" / "profile2");
  auto missing = quiet([&] { return save_user_config("1", "profile2", cache, sink); });
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "History directory not found: " + history("1", "profile2").native());
  EXPECT_EQ(stored(), (AppConfig{"1", "old", std::nullopt}));

  // The id is checked before any folder is looked up, otherwise this would report a missing
  // history directory.
  EXPECT_EQ(quiet([&] { return save_user_config("..", "profile2", cache, sink); }).error(), "Invalid Steam id: ..");

  write_text(history("1", "profile2") / "3.run", run_json());
  auto saved = quiet([&] { return save_user_config("1", "profile2", cache, sink); });
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, (AppConfig{"1", "profile2", std::nullopt}));
  EXPECT_EQ(stored(), *saved);
  // After a successful save the returned value, the file and the cache all hold the same
  // configuration.
  EXPECT_EQ(cache.current_config(), *saved);
  EXPECT_EQ(cache.all_summaries().size(), 1u);
}

TEST_F(InitializeTest, SaveCustomPath) {
  const std::string picked = (root() / "picked").native();
  fs::create_directories(picked);
  // An existing folder without a run file is refused when picked, before anything is written.
  auto empty = quiet([&] { return save_custom_path(picked, cache, sink); });
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error(), "No .run files found in: " + picked);
  EXPECT_FALSE(fs::exists(config_file()));

  write_text(fs::path(picked) / "4.run", run_json());
  auto saved = quiet([&] { return save_custom_path(picked, cache, sink); });
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(*saved, (AppConfig{"", "", picked}));
  EXPECT_EQ(stored(), *saved);
  EXPECT_EQ(cache.all_summaries().size(), 1u);
  EXPECT_EQ(quiet([&] { return save_custom_path(picked + "/4.run", cache, sink); }).error(),
            "Path is not a directory: " + picked + "/4.run");
}

// A path with a NUL (the system would see the folder before it) or a relative one is
// refused when picked, and a stored one is treated like a missing folder.
TEST_F(InitializeTest, CustomPathsMustBeAbsoluteWithoutNul) {
  const std::string picked = (root() / "picked").native();
  write_text(fs::path(picked) / "4.run", run_json());
  // The working directory belongs to the whole process, so it is remembered here and put back at
  // the end.
  const fs::path was = fs::current_path();
  fs::current_path(root());  // "picked" would name the folder
  // The explicit length 11 counts the NUL, the slash and nine letters; without it the literal
  // would end at the NUL and add nothing.
  const std::string with_nul = picked + std::string("\0/elsewhere", 11);
  const std::pair<std::string, std::string> cases[] = {
      {with_nul, "Invalid history folder path: " + picked + "\xEF\xBF\xBD/elsewhere"},
      {"picked", "Invalid history folder path: picked"},
      {"./picked", "Invalid history folder path: ./picked"},
  };
  for (const auto& [path, error] : cases) {
    auto saved = quiet([&] { return save_custom_path(path, cache, sink); });
    ASSERT_FALSE(saved) << path;
    EXPECT_EQ(saved.error(), error);
    EXPECT_FALSE(fs::exists(config_file()));
  }

  // Gives detection a single answer, so a rejected stored path shows up as profile1 being ready.
  fs::create_directories(history("1", "profile1"));
  for (const auto& [path, error] : cases) {
    // Written by hand to get past the checks on picking, and anew for each case because the
    // previous init replaced it. The NUL is spelled as a JSON escape since a raw control character
    // is not valid inside a JSON string.
    write_text(config_file(), R"({"steam_id":"","profile":"","custom_history_path":")" +
                                  (path == with_nul ? picked + "\\u0000/elsewhere" : path) + "\"}");
    EXPECT_EQ(*init(), ready("1", "profile1")) << path;
  }
  fs::current_path(was);
}

}  // namespace
}  // namespace varn
