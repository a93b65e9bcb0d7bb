#include "records/read_run_file.hpp"

#include <new>
#include <string>

#include "core/read_file.hpp"
#include "records/record_reader.hpp"
#include "records/run_file_traits.hpp"

namespace varn {

Result<RunFile> parse_run_file(std::string_view text) { return parse_document<RunFile>(text); }

Result<RunFile> read_run_file(const std::filesystem::path& path) {
  const std::string shown = path_text(path);
  try {
    Result<std::string> text = read_regular_utf8_file(path, kMaxRunFileBytes);
    if (!text) return make_error("Failed to read " + shown + ": " + text.error());
    Result<RunFile> run = parse_run_file(*text);
    if (!run) return make_error("Failed to parse " + shown + ": " + run.error());
    return run;
  } catch (const std::bad_alloc&) {
    return make_error("Failed to read " + shown + ": out of memory");
  } catch (const std::length_error&) {
    return make_error("Failed to read " + shown + ": out of memory");
  }
}

}  // namespace varn
