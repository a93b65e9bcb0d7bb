#pragma once
// The lists of a run's records. While a run is read they come from one arena per run: a
// fill reads thousands of runs with a few hundred lists each, and a heap allocation and a
// free for every list were a fifth of the reader's time. Lists made any other way (copies,
// hand-built runs) come from the heap. Every list's storage starts with a tag that says
// which, so any list frees correctly on any thread; arena storage goes with its arena.
// A list moved (not copied) out of a read run still points into that run's storage, so
// it must not outlive the run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

namespace varn {

class RecordArena {
 public:
  // `block_bytes`: the size of each block taken from the heap (larger lists get their own).
  explicit RecordArena(std::size_t block_bytes);
  ~RecordArena();
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;

  void* allocate(std::size_t bytes);  // 8-byte aligned; bytes a multiple of 8

  // Lists made on this thread while a Scope lives come from `arena`.
  class Scope {
   public:
    explicit Scope(RecordArena& arena) : saved_(current_) { current_ = &arena; }
    ~Scope() { current_ = saved_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    RecordArena* saved_;
  };
  static RecordArena* current() { return current_; }

 private:
  static thread_local inline RecordArena* current_ = nullptr;
  struct Block {
    Block* next;
  };
  Block* blocks_ = nullptr;
  char* at_ = nullptr;
  std::size_t left_ = 0;
  std::size_t block_bytes_;
};

namespace detail {
void* allocate_list(std::size_t bytes);
void free_list(void* storage) noexcept;
}  // namespace detail

template <class T>
struct RecordAllocator {
  using value_type = T;
  using is_always_equal = std::true_type;
  RecordAllocator() = default;
  template <class U>
  RecordAllocator(const RecordAllocator<U>&) noexcept {}  // NOLINT(implicit)
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= 8, "list storage is 8-byte aligned");
    if (n > (std::size_t{1} << 40) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(detail::allocate_list(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t) noexcept { detail::free_list(p); }
  friend bool operator==(RecordAllocator, RecordAllocator) { return true; }
};

template <class T>
using List = std::vector<T, RecordAllocator<T>>;

// Keeps a run's arena alive with its records; takes no part in comparing runs.
struct RecordStorage {
  std::shared_ptr<const RecordArena> arena;
  friend bool operator==(const RecordStorage&, const RecordStorage&) { return true; }
};

}  // namespace varn
