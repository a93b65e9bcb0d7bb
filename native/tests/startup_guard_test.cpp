/*
 * Checks how a start detects that the one before it never finished. check_previous_startup leaves
 * a pending file behind, and mark_startup_success removes it together with the count. A start that
 * still finds the pending file raises the stored count of failures, and at 2 or more it tries to
 * delete the WebView2 data and drops the count. The tests prepare these files, run a start, and
 * compare its log and what is left on disk.
 */
#include "commands/startup_guard.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "library_fixture.hpp"

namespace varn::testing {
namespace {

class StartupGuard : public AppDataTest {
 protected:
  fs::path pending() const { return root() / "varn" / ".startup_pending"; }
  fs::path count() const { return root() / "varn" / ".failure_count"; }
  fs::path web_data() const { return root() / "com.morvi.varn" / "EBWebView"; }
  // Runs one start and returns its whole log. The default deletes for real; a test can pass its
  // own function to make the deletion fail.
  std::string start(RemoveTree remove = remove_tree) {
    std::ostringstream log;
    check_previous_startup(log, remove);
    return log.str();
  }
};

std::uint64_t now_seconds() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

TEST_F(StartupGuard, FailedStartsClearTheWebViewDataAtEverySecondStart) {
  const std::string cleared = "[varn] Cleared WebView2 data at " + web_data().string() + "\n";
  struct Start {
    std::string log;
    std::optional<std::string> count_after;
    bool data_cleared;
  };
  // No start here is marked as successful. The first finds no pending file, the second finds the
  // one left by the first and counts 1, and the third counts 2, clears the data and drops the
  // count, so the fourth is at 1 again.
  const Start starts[] = {
      {"", std::nullopt, false},
      {"[varn] Previous startup incomplete (consecutive failures: 1)\n", "1", false},
      {"[varn] Previous startup incomplete (consecutive failures: 2)\n"
       "[varn] Clearing WebView2 cache after 2 consecutive failures\n" + cleared,
       std::nullopt, true},
      {"[varn] Previous startup incomplete (consecutive failures: 1)\n", "1", false},
  };
  for (const Start& s : starts) {
    write_text(web_data() / "Local Storage" / "leveldb", "x");
    // The pending file holds the time of the start in seconds. Reading the clock before and after
    // gives bounds that hold even if the second changes in between.
    const std::uint64_t before = now_seconds();
    EXPECT_EQ(start(), s.log);
    const std::uint64_t written = std::stoull(read_text(pending()));
    EXPECT_TRUE(written >= before && written <= now_seconds()) << written;
    EXPECT_EQ(fs::exists(count()) ? std::optional(read_text(count())) : std::nullopt, s.count_after);
    EXPECT_EQ(fs::exists(web_data()), !s.data_cleared);
  }
  mark_startup_success();
  EXPECT_FALSE(fs::exists(pending()));
  EXPECT_FALSE(fs::exists(count()));
  mark_startup_success();  // nothing to remove: no effect, no failure
  EXPECT_EQ(start(), "");
}

TEST_F(StartupGuard, StoredCountReading) {
  struct Case {
    std::string stored;
    std::uint32_t n;
  };
  // Whitespace around the number is ignored, the no-break space C2 A0 included, and a plus sign is
  // accepted. Text that is no number, or does not fit 32 bits like 4294967296, counts as 0 and
  // becomes 1. The literal before 7 is split because the hex escape would otherwise take in the 7.
  for (const Case& c : {Case{" 1\n", 2}, Case{"+1", 2}, Case{"\xC2\xA0" "7\t", 8}, Case{"0", 1}, Case{"a", 1},
                        Case{"-1", 1}, Case{"", 1}, Case{"+", 1}, Case{"1 1", 1}, Case{"4294967296", 1},
                        Case{"4294967294", 4294967295u}, Case{"4294967295", 0}}) {
    write_text(pending(), "1");
    write_text(count(), c.stored);
    std::string log = start();
    // Only the first line is compared, since from 2 on more lines follow about the clearing.
    EXPECT_EQ(log.substr(0, log.find('\n') + 1),
              "[varn] Previous startup incomplete (consecutive failures: " + std::to_string(c.n) + ")\n")
        << c.stored;
    // A count of 2 or more is removed with the clearing; a smaller one is stored.
    EXPECT_EQ(fs::exists(count()) ? read_text(count()) : "", c.n >= 2 ? "" : std::to_string(c.n)) << c.stored;
  }
}

TEST_F(StartupGuard, DataFolderCandidates) {
  struct Case {
    std::vector<std::string> existing;  // relative to APPDATA
    std::string deleted;                // "" when nothing is deleted
  };
  // One folder is deleted at most, and Varn gives way to either of the others. Telling Varn from
  // varn needs a file system that respects case.
  const Case cases[] = {
      {{"varn/EBWebView"}, "varn/EBWebView"},
      {{"Varn/EBWebView", "varn/EBWebView"}, "varn/EBWebView"},
      {{"Varn/EBWebView", "com.morvi.varn/EBWebView"}, "com.morvi.varn/EBWebView"},
      {{"Varn/EBWebView"}, "Varn/EBWebView"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    for (const auto& dir : {"com.morvi.varn", "varn/EBWebView", "Varn"}) fs::remove_all(root() / dir);
    for (const auto& dir : c.existing) fs::create_directories(root() / dir / "Cache");
    write_text(pending(), "1");
    write_text(count(), "1");
    std::string expected = "[varn] Previous startup incomplete (consecutive failures: 2)\n"
                           "[varn] Clearing WebView2 cache after 2 consecutive failures\n";
    if (!c.deleted.empty()) expected += "[varn] Cleared WebView2 data at " + (root() / c.deleted).string() + "\n";
    EXPECT_EQ(start(), expected);
    for (const auto& dir : c.existing) EXPECT_EQ(fs::exists(root() / dir), dir != c.deleted) << dir;
    EXPECT_FALSE(fs::exists(count()));
  }
}

TEST_F(StartupGuard, FailedDeletionIsLoggedAndStillRemovesTheCount) {
  fs::create_directories(web_data());
  write_text(pending(), "1");
  // 3 becomes 4, which shows that clearing is tried at higher counts too, not just at exactly 2.
  write_text(count(), "3");
  const std::string log = start([](const fs::path&) -> Result<void> {
    return make_error("Device or resource busy (os error 16)");
  });
  EXPECT_EQ(log,
            "[varn] Previous startup incomplete (consecutive failures: 4)\n"
            "[varn] Clearing WebView2 cache after 4 consecutive failures\n"
            "[varn] Failed to clear WebView2 data at " + web_data().string() + ": Device or resource busy (os error 16)\n");
  EXPECT_TRUE(fs::exists(web_data()));
  EXPECT_FALSE(fs::exists(count()));
  // The count was dropped although the data is still there, so this start counts 1, not 5, and
  // does not try the deletion again.
  EXPECT_EQ(start(), "[varn] Previous startup incomplete (consecutive failures: 1)\n");
}

TEST_F(StartupGuard, WithoutAppdataNothingIsTouched) {
  // With APPDATA set, these files would make a second failure and lead to clearing.
  write_text(pending(), "1");
  write_text(count(), "1");
  fs::create_directories(web_data());
  ::unsetenv("APPDATA");
  EXPECT_EQ(start(), "");
  mark_startup_success();
  EXPECT_EQ(read_text(pending()), "1");
  EXPECT_EQ(read_text(count()), "1");
  EXPECT_TRUE(fs::exists(web_data()));
}

}  // namespace
}  // namespace varn::testing
