#include "records/read_run_file.hpp"

#include <new>
#include <string>

#include "core/read_file.hpp"
#include "records/record_reader.hpp"
#include "records/run_file_traits.hpp"

namespace varn {

Result<RunFile> parse_run_file(std::string_view text) {
  // A run's lists take about a quarter of its file's size: blocks of an eighth leave
  // little unused at the end.
  auto arena = std::make_shared<RecordArena>(text.size() / 8);
  Result<RunFile> run = [&] {
    RecordArena::Scope scope(*arena);
    return parse_document<RunFile>(text);
  }();
  if (run) run->storage.arena = std::move(arena);
  return run;
}

Result<RunFile> read_run_file(const std::filesystem::path& path) {
  // One buffer per thread for the file's bytes: a fill reads thousands of files, and a new
  // zeroed buffer for each was a large share of its time. A rare large file's is let go.
  constexpr std::size_t kKeptBuffer = std::size_t{1} << 20;
  thread_local std::string buffer;
  struct Trim {
    ~Trim() {
      if (buffer.capacity() > kKeptBuffer) std::string().swap(buffer);
    }
  } trim;
  try {
    Result<std::string_view> text = read_regular_utf8_file(path, kMaxRunFileBytes, buffer);
    if (!text) return make_error("Failed to read " + path_text(path) + ": " + text.error());
    Result<RunFile> run = parse_run_file(*text);
    if (!run) return make_error("Failed to parse " + path_text(path) + ": " + run.error());
    return run;
  } catch (const std::bad_alloc&) {
    return make_error("Failed to read " + path_text(path) + ": out of memory");
  } catch (const std::length_error&) {
    return make_error("Failed to read " + path_text(path) + ": out of memory");
  }
}

}  // namespace varn
