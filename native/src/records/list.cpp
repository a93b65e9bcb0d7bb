/*
 * Serves list storage from arena blocks by advancing a pointer, or from the heap when no arena is
 * current. allocate_list writes a tag word before the storage it returns, and free_list reads it
 * to decide whether to release anything.
 */
#include "records/list.hpp"

#include <algorithm>

namespace varn {

namespace {
constexpr std::uint64_t kHeapTag = 0x48454150;   // "HEAP"
constexpr std::uint64_t kArenaTag = 0x4152454e;  // "AREN"
// Rounds up to a multiple of 8: 13 gives 20 & ~7 = 16.
constexpr std::size_t round8(std::size_t n) { return (n + 7) & ~std::size_t{7}; }
}  // namespace

RecordArena::RecordArena(std::size_t block_bytes) : block_bytes_(std::max<std::size_t>(round8(block_bytes), 1024)) {}

RecordArena::~RecordArena() {
  while (blocks_ != nullptr) {
    // The link lies inside the block, so it is read before the block is freed.
    Block* next = blocks_->next;
    ::operator delete(blocks_);
    blocks_ = next;
  }
}

void* RecordArena::allocate(std::size_t bytes) {
  if (bytes <= left_) {
    void* p = at_;
    at_ += bytes;
    left_ -= bytes;
    return p;
  }
  // A list larger than half a block gets a block of its own; the open block stays open.
  const bool own = bytes > block_bytes_ / 2;
  const std::size_t size = own ? bytes : block_bytes_;
  auto* block = static_cast<Block*>(::operator new(sizeof(Block) + size));
  block->next = blocks_;
  blocks_ = block;
  char* start = reinterpret_cast<char*>(block + 1);
  if (own) return start;
  at_ = start + bytes;
  left_ = size - bytes;
  return start;
}

namespace detail {

void* allocate_list(std::size_t bytes) {
  // The extra 8 bytes hold the tag: a request for 20 takes 24 + 8 = 32.
  const std::size_t total = round8(bytes) + 8;
  std::uint64_t* block;
  if (RecordArena* arena = RecordArena::current()) {
    block = static_cast<std::uint64_t*>(arena->allocate(total));
    *block = kArenaTag;
  } else {
    block = static_cast<std::uint64_t*>(::operator new(total));
    *block = kHeapTag;
  }
  return block + 1;
}

void free_list(void* storage) noexcept {
  std::uint64_t* block = static_cast<std::uint64_t*>(storage) - 1;
  // The tag is read even for arena storage, so the arena must still exist when its lists are
  // freed.
  if (*block == kHeapTag) ::operator delete(block);
}

}  // namespace detail
}  // namespace varn
