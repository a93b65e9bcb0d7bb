#include "core/id.hpp"

#include <atomic>
#include <bit>
#include <cstring>
#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

namespace varn {

namespace {

inline std::uint64_t load8(const char* p) {
  std::uint64_t x;
  std::memcpy(&x, p, 8);
  return x;
}
inline std::uint64_t load4(const char* p) {
  std::uint32_t x;
  std::memcpy(&x, p, 4);
  return x;
}
// Both halves of the 128-bit product folded together.
__extension__ using Wide = unsigned __int128;
inline std::uint64_t fold_mul(std::uint64_t a, std::uint64_t b) {
  const Wide r = static_cast<Wide>(a) * b;
  return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}
constexpr std::uint64_t kMix0 = 0xa0761d6478bd642fULL, kMix1 = 0xe7037ed1a0b428dbULL,
                        kMix2 = 0x8ebc6af09c88c6e3ULL, kMix3 = 0x589965cc75374cc3ULL;

// Where the two middle words of a text of 8 to 32 bytes start: with the words at 0 and
// n - 8 they cover every byte, so texts of these lengths, nearly every id, are hashed and
// compared with no loop whose length varies from one text to the next (its exits were
// mispredicted about once per id).
inline std::size_t middle_of(std::size_t n) { return (n >> 4) << 3; }

}  // namespace

std::size_t hash_text(std::string_view text) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t a, b;
  if (n >= 8 && n <= 32) {
    const std::size_t m = middle_of(n);
    a = fold_mul(load8(p) ^ kMix0, load8(p + m) ^ kMix1);
    b = fold_mul(load8(p + n - 8 - m) ^ kMix2, load8(p + n - 8) ^ kMix3);
  } else if (n > 32) {
    a = kMix0;
    b = kMix1;
    std::size_t i = 0;
    for (; i + 16 < n; i += 16) {
      a = fold_mul(load8(p + i) ^ kMix2, load8(p + i + 8) ^ a);
      b ^= a;
    }
    a = fold_mul(load8(p + n - 16) ^ kMix2 ^ b, load8(p + n - 8) ^ kMix3 ^ a);
  } else if (n >= 4) {
    a = load4(p) ^ kMix0;
    b = load4(p + n - 4) ^ kMix1;
  } else {
    a = (n == 0 ? 0 : (std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
                          (std::uint64_t{static_cast<unsigned char>(p[n >> 1])} << 8) |
                          static_cast<unsigned char>(p[n - 1])) ^ kMix0;
    b = kMix1;
  }
  return static_cast<std::size_t>(fold_mul(a ^ n ^ kMix2, b ^ kMix3));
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

// Ids are short: compared a word at a time, with no loop up to 32 bytes.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8 && n <= 32) {
    const std::size_t m = middle_of(n);
    return ((load8(a) ^ load8(b)) | (load8(a + m) ^ load8(b + m)) | (load8(a + n - 8 - m) ^ load8(b + n - 8 - m)) |
            (load8(a + n - 8) ^ load8(b + n - 8))) == 0;
  }
  if (n > 32) return std::memcmp(a, b, n) == 0;
  if (n >= 4) return ((load4(a) ^ load4(b)) | (load4(a + n - 4) ^ load4(b + n - 4))) == 0;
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
