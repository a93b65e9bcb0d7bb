#include "core/id.hpp"

#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

namespace varn {

std::size_t hash_text(std::string_view text) {
  std::uint64_t h = 0x9e3779b97f4a7c15ULL ^ text.size();
  const char* p = text.data();
  const std::size_t size = text.size();
  std::size_t n = size;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 31;
  }
  std::uint64_t tail = 0;
  if (n != 0 && size >= 8) {
    // The last eight bytes, overlapping the block before: one load instead of a byte loop.
    std::memcpy(&tail, text.data() + size - 8, 8);
  } else {
    for (std::size_t i = 0; i < n; ++i) tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  }
  h = (h ^ tail) * 0x94d049bb133111ebULL;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

namespace {

// The texts by number, in chunks that never move once made: chunk k holds 2^(k+10)
// numbers, so 23 chunks cover every 32-bit number. Readers take no lock: a number is only
// ever seen after its entry was written (under the writers' lock, or carried by data that
// was itself handed over under a lock).
constexpr unsigned kFirstChunkBits = 10;
constexpr std::size_t kChunkCount = 23;
constinit std::atomic<std::string_view*> chunks[kChunkCount] = {};

struct Place {
  std::size_t chunk;
  std::size_t offset;
};
inline Place place_of(std::uint32_t id) {
  const std::uint64_t index = std::uint64_t{id} + (std::uint64_t{1} << kFirstChunkBits);
  const auto chunk = static_cast<std::size_t>(std::bit_width(index)) - 1 - kFirstChunkBits;
  return {chunk, static_cast<std::size_t>(index - (std::uint64_t{1} << (chunk + kFirstChunkBits)))};
}

// Ids are short: compared eight bytes at a time without a library call.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    std::uint64_t x, y;
    for (std::size_t i = 0; i + 8 < n; i += 8) {
      std::memcpy(&x, a + i, 8);
      std::memcpy(&y, b + i, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Open addressing from text to number. A slot keeps the whole hash and where the text is,
// so a lookup touches the slot and the text only. The empty text is never stored: it is
// always 0.
class Slots {
 public:
  std::uint32_t find(std::string_view text, std::uint64_t hash) const {
    if (slots_.empty()) return 0;
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.id == 0) return 0;
      if (s.hash == hash && s.size == text.size() && same_bytes(s.text, text.data(), text.size())) return s.id;
    }
  }
  void insert(std::uint64_t hash, std::string_view stored, std::uint32_t id) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    place({hash, stored.data(), static_cast<std::uint32_t>(stored.size()), id});
    ++used_;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const char* text = nullptr;
    std::uint32_t size = 0;
    std::uint32_t id = 0;
  };
  void place(const Slot& slot) {
    std::size_t i = slot.hash & mask_;
    while (slots_[i].id != 0) i = (i + 1) & mask_;
    slots_[i] = slot;
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.id != 0) place(s);
    }
  }
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

// What the writers share, behind one lock; never destroyed, as other threads may still
// ask at exit.
struct Writers {
  std::mutex lock;
  Slots slots;
  std::uint32_t count = 1;  // 0 is the empty text
  char* block = nullptr;    // texts are copied into blocks that are never freed
  std::size_t block_left = 0;

  std::string_view store(std::string_view text) {
    constexpr std::size_t kBlock = 64 * 1024;
    char* at;
    if (text.size() > kBlock / 8) {
      at = new char[text.size()];
    } else {
      if (text.size() > block_left) {
        block = new char[kBlock];
        block_left = kBlock;
      }
      at = block;
      block += text.size();
      block_left -= text.size();
    }
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
  }

  std::uint32_t add(std::string_view text, std::uint64_t hash) {
    const std::uint32_t id = count;
    const Place p = place_of(id);
    std::string_view* chunk = chunks[p.chunk].load(std::memory_order_relaxed);
    if (chunk == nullptr) {
      chunk = new std::string_view[std::size_t{1} << (p.chunk + kFirstChunkBits)];
      chunks[p.chunk].store(chunk, std::memory_order_release);
    }
    const std::string_view stored = store(text);
    chunk[p.offset] = stored;
    slots.insert(hash, stored, id);
    ++count;
    return id;
  }
};

Writers& writers() {
  static Writers* shared = new Writers;
  return *shared;
}

// Each thread keeps the numbers it has already asked for, so the reading threads of a fill
// seldom meet at the writers' lock.
thread_local Slots local;

}  // namespace

std::uint32_t IdNames::id(std::string_view text) {
  if (text.empty()) return 0;
  const std::uint64_t hash = hash_text(text);
  if (const std::uint32_t id = local.find(text, hash)) return id;
  Writers& w = writers();
  std::uint32_t id;
  {
    std::lock_guard guard(w.lock);
    id = w.slots.find(text, hash);
    if (id == 0) id = w.add(text, hash);
  }
  local.insert(hash, IdNames::text(id), id);
  return id;
}

std::string_view IdNames::text(std::uint32_t id) {
  const Place p = place_of(id);
  const std::string_view* chunk = chunks[p.chunk].load(std::memory_order_acquire);
  return chunk != nullptr ? chunk[p.offset] : std::string_view();
}

std::ostream& operator<<(std::ostream& out, Id id) { return out << id.view(); }

}  // namespace varn
