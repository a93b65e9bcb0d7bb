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
  std::size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 31;
  }
  std::uint64_t tail = 0;
  for (std::size_t i = 0; i < n; ++i) tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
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

// Open addressing from hash to number; a slot keeps the hash's upper half to skip most
// text compares. The empty text is never stored: it is always 0.
class Slots {
 public:
  std::uint32_t find(std::string_view text, std::uint64_t hash) const {
    if (slots_.empty()) return 0;
    const auto check = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.id == 0) return 0;
      if (s.check == check && IdNames::text(s.id) == text) return s.id;
    }
  }
  void insert(std::uint64_t hash, std::uint32_t id) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    place(hash, id);
    ++used_;
  }

 private:
  struct Slot {
    std::uint32_t check = 0;
    std::uint32_t id = 0;
  };
  void place(std::uint64_t hash, std::uint32_t id) {
    std::size_t i = hash & mask_;
    while (slots_[i].id != 0) i = (i + 1) & mask_;
    slots_[i] = {static_cast<std::uint32_t>(hash >> 32), id};
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.id != 0) place(hash_text(IdNames::text(s.id)), s.id);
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
    chunk[p.offset] = store(text);
    slots.insert(hash, id);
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
  local.insert(hash, id);
  return id;
}

std::string_view IdNames::text(std::uint32_t id) {
  const Place p = place_of(id);
  const std::string_view* chunk = chunks[p.chunk].load(std::memory_order_acquire);
  return chunk != nullptr ? chunk[p.offset] : std::string_view();
}

std::ostream& operator<<(std::ostream& out, Id id) { return out << id.view(); }

}  // namespace varn
