#pragma once
// The three process-wide flags through which the tray, the closing logic and the OAuth
// listener coordinate. Every write is a sequentially consistent exchange (old value
// ignored), every read an atomic load; no lock guards them and nothing else is published
// through them.
#include <atomic>

namespace varn {

struct ProcessFlags {
  std::atomic<bool> CLOSE_PENDING{false};   // a close of "main" waits for its acknowledgement
  std::atomic<bool> OAUTH_SHUTDOWN{false};  // a waiting OAuth listener ends at its next poll
  std::atomic<bool> FORCE_QUIT{false};      // set once, never cleared: exits proceed

  static void set(std::atomic<bool>& flag) { flag.exchange(true, std::memory_order_seq_cst); }
  static void clear(std::atomic<bool>& flag) { flag.exchange(false, std::memory_order_seq_cst); }
  static bool is_set(const std::atomic<bool>& flag) { return flag.load(std::memory_order_seq_cst); }
};

// The flags of this process, all false at start. Tests may use instances of their own,
// which must outlive every watchdog and listener thread started with them.
inline ProcessFlags& process_flags() {
  static ProcessFlags flags;
  return flags;
}

}  // namespace varn
