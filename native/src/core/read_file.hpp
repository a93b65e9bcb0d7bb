#pragma once
// Reading whole files as UTF-8 text, and the texts that describe a failed read.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"
#include "core/utf8.hpp"

namespace varn {

// The system's message for an errno value followed by " (os error {code})",
// e.g. "No such file or directory (os error 2)".
std::string os_error_message(int code);

// The whole file as text. The error is the bare reason: an os_error_message,
// "stream did not contain valid UTF-8" or "out of memory".
Result<std::string> read_utf8_file(const std::filesystem::path& path);

// No real run file comes near this size; a larger "run" is refused before it is read.
inline constexpr std::size_t kMaxRunFileBytes = std::size_t{64} << 20;

// The whole of a regular file as text, for files from a folder anyone may fill (the
// history folder): opened without blocking (a FIFO never hangs the caller), checked with
// fstat to be a regular file (links followed, so a link to a device is refused), and
// never read beyond `max_bytes`. The errors are those of read_utf8_file, or "not a
// regular file" and "file is larger than {max_bytes} bytes".
Result<std::string> read_regular_utf8_file(const std::filesystem::path& path, std::size_t max_bytes);
// The same, read into `buffer` (grown as needed, never shrunk): the text is valid until the
// buffer is next used or changed.
Result<std::string_view> read_regular_utf8_file(const std::filesystem::path& path, std::size_t max_bytes,
                                                std::string& buffer);

// A path as text for messages: written in full as given, invalid parts as U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace varn
