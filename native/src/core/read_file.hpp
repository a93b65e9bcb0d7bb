#pragma once
// Reading whole files as UTF-8 text, and the texts that describe a failed read.
#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace varn {

// The system's message for an errno value followed by " (os error {code})",
// e.g. "No such file or directory (os error 2)".
std::string os_error_message(int code);

// The whole file as text. The error is the bare reason: an os_error_message,
// "stream did not contain valid UTF-8" or "out of memory".
Result<std::string> read_utf8_file(const std::filesystem::path& path);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

// Each maximal invalid byte sequence replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// A path as text for messages: written in full as given, invalid parts as U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace varn
