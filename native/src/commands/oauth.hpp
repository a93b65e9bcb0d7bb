#pragma once
// The OAuth loopback listener: serves one browser redirect on 127.0.0.1, answers a small
// page and hands the authorisation code to the web interface ("oauth-callback").
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/flags.hpp"
#include "core/result.hpp"
#include "platform/app_handle.hpp"
#include "platform/clock.hpp"

namespace varn {

inline constexpr std::uint16_t kOAuthPort = 17170;

struct OAuthListenerOptions {
  std::uint16_t port = kOAuthPort;  // 0 (tests): any free port, reported back
  // A connection that sends nothing for this long, or closes without sending anything, is
  // dropped and the listener waits on.
  std::chrono::milliseconds silent_client_timeout{5000};
};

// The command body: stops a waiting listener (300 ms pause), binds, starts the listener
// thread and answers the bound port.
Result<std::uint16_t> start_oauth_server(const platform::AppHandlePtr& app, ProcessFlags& flags,
                                         platform::Clock& clock, const OAuthListenerOptions& options = {});

// The value of the first item "name=value" of a query whose name matches exactly; no
// decoding of any kind.
std::optional<std::string_view> query_param(std::string_view query, std::string_view name);

// What one request (the bytes of the single read) is answered with.
struct OAuthAnswer {
  std::optional<std::string> code;
  std::string log_line;  // without the line feed
  std::string response;  // the whole HTTP response
};
OAuthAnswer answer_oauth_request(std::string_view request_bytes);

}  // namespace varn
