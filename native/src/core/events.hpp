#pragma once
// Emits a named event with a JSON payload to every listener of the web interface.
// Implemented by the shell's application handle; callable from any thread.
#include <string_view>

#include "core/result.hpp"

namespace varn {

class EventSink {
 public:
  virtual ~EventSink() = default;
  virtual Result<void> emit(std::string_view name, std::string_view payload_json) = 0;
};

}  // namespace varn
