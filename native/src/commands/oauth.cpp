/*
 * Runs a short-lived HTTP listener on the loopback address that receives the browser's OAuth
 * redirect. start_oauth_server first ends an earlier listener through the OAUTH_SHUTDOWN flag,
 * then binds and passes the socket to a detached thread, which owns it from there and closes it on
 * leaving its loop. The thread drops connections that stay silent, answers the first one that
 * sends data with the page built by answer_oauth_request, and emits the code if there was one.
 * Parsing and page building touch no socket, so they can be used on plain bytes.
 */
#include "commands/oauth.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>
#include <utility>

#include "commands/unicode_text.hpp"
#include "core/log.hpp"
#include "core/read_file.hpp"
#include "json/writer.hpp"

namespace varn {

namespace {

// The longest a waiting loop goes between two looks at the shutdown flag. It has to stay well
// below kShutdownPause, or a listener could miss the flag before it is cleared again.
constexpr std::chrono::milliseconds kPollInterval{100};
constexpr std::chrono::milliseconds kShutdownPause{300};
// One read of this size is all that is examined, so the query has to lie within the first 4096
// bytes.
constexpr std::size_t kRequestBuffer = 4096;

constexpr std::string_view kSuccessPage =
    "<html><body style='font-family:system-ui;text-align:center;padding:60px;background:#1a1a2e;"
    "color:#e0e0e0'><h2 style='color:#10b981'>Authentication successful</h2><p>You can close this "
    "tab and return to Varn.</p></body></html>";
constexpr std::string_view kFailurePageHead =
    "<html><body style='font-family:system-ui;text-align:center;padding:60px;background:#1a1a2e;"
    "color:#e0e0e0'><h2 style='color:#ef4444'>Authentication failed</h2><p style='color:#a0a0b0'>";
constexpr std::string_view kFailurePageTail = "</p><p>Please try again from Varn.</p></body></html>";

// From "GET /?code=ab HTTP/1.1" this keeps "code=ab HTTP/1.1", and first_word then takes the query
// from the front. Without a question mark in the first line there is no query.
std::optional<std::string_view> request_query(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\n'));
  // The size comparison holds only when a line feed was found, so a carriage return ending an
  // unfinished line is kept.
  if (!line.empty() && line.back() == '\r' && line.size() < text.size()) line.remove_suffix(1);
  std::size_t q = line.find('?');
  if (q == std::string_view::npos) return std::nullopt;
  std::string_view part = line.substr(q + 1);
  // A second question mark ends the query: "a=1?b=2" gives "a=1".
  part = part.substr(0, part.find('?'));
  return first_word(part);
}

// The text as a debug-quoted string: quotes, backslashes and controls escaped.
std::string debug_quoted(std::string_view s) {
  std::string out = "\"";
  std::size_t len = 0;
  for (std::size_t i = 0; i < s.size(); i += len) {
    // Sets `len` to the bytes this character takes; the loop steps by it, so longer characters are
    // copied whole.
    char32_t c = decode_utf8_at(s, i, len);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case 0: out += "\\0"; break;
      default:
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
          char buf[16];
          std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
          out += buf;
        } else {
          out.append(s.substr(i, len));
        }
    }
  }
  out += '"';
  return out;
}

// The error text comes out of the request and would otherwise be read as markup in the page. One
// pass over the input means the ampersands added here are not escaped again.
std::string html_escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may accept only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
    // closed by the browser into an error return instead of a SIGPIPE, which by default ends the
    // process.
    ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // abandoned without a report
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Silent gives up one connection, while Shutdown ends the whole listener.
enum class Wait { Data, Silent, Shutdown };

// Waits for the first bytes of an accepted connection, watching the shutdown flag so a
// new sign-in never waits behind a client that says nothing.
Wait wait_for_request(int fd, const ProcessFlags& flags, std::chrono::milliseconds limit) {
  auto waited = std::chrono::milliseconds::zero();
  while (waited < limit) {
    if (ProcessFlags::is_set(flags.OAUTH_SHUTDOWN)) return Wait::Shutdown;
    pollfd p{fd, POLLIN, 0};
    // The last slice is cut to what is left: a limit of 250 ms is waited as 100, 100 and 50. Time
    // is counted in slices, so an interrupted poll counts as a full one.
    auto slice = std::min(kPollInterval, limit - waited);
    int r = ::poll(&p, 1, static_cast<int>(slice.count()));
    if (r > 0) return Wait::Data;  // data, end of stream or an error: the read tells
    if (r < 0 && errno != EINTR) return Wait::Data;
    waited += slice;
  }
  return Wait::Silent;
}

// Holds its own reference to the application, but `flags` and `clock` are plain references that
// must outlive this detached thread.
void oauth_listener(int listener, platform::AppHandlePtr app, ProcessFlags& flags, platform::Clock& clock,
                    std::chrono::milliseconds silent_timeout) {
  for (;;) {
    if (ProcessFlags::is_set(flags.OAUTH_SHUTDOWN)) break;
    // The listening socket is non-blocking, so with nobody connecting this returns at once and the
    // loop gets back to the shutdown flag.
    int conn = ::accept(listener, nullptr, nullptr);
    if (conn < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        clock.sleep_for(kPollInterval);
        continue;
      }
      if (errno == EINTR) continue;
      break;
    }
    // On some systems an accepted socket inherits O_NONBLOCK from the listener; the read and
    // write_all below count on blocking calls.
    int fl = ::fcntl(conn, F_GETFL);
    if (fl >= 0) (void)::fcntl(conn, F_SETFL, fl & ~O_NONBLOCK);

    Wait w = wait_for_request(conn, flags, silent_timeout);
    if (w == Wait::Silent) {
      ::close(conn);
      continue;
    }
    if (w == Wait::Shutdown) {
      ::close(conn);
      break;
    }
    char buf[kRequestBuffer];
    ssize_t n;
    do {
      n = ::recv(conn, buf, sizeof buf, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
      ::close(conn);
      break;
    }
    if (n == 0) {  // closed without a word (a browser's spare connection): like a silent one
      ::close(conn);
      continue;
    }
    OAuthAnswer answer = answer_oauth_request(std::string_view(buf, static_cast<std::size_t>(n)));
    log_text(answer.log_line + "\n");
    write_all(conn, answer.response);
    // Without a code no event is emitted; the failure shows only in the page and the log line.
    if (answer.code) {
      std::string payload;
      json::write_string(payload, *answer.code);
      (void)app->emit("oauth-callback", payload);
    }
    ::close(conn);
    // One request with data ends the listener, with or without a code, so another attempt needs a
    // new start_oauth_server call.
    break;
  }
  ::close(listener);
}

}  // namespace

// Only the first `=` of an item splits it: in "a=1&code=x=y" the value of code is "x=y". Items
// without `=` are skipped, and an empty value counts as found.
std::optional<std::string_view> query_param(std::string_view query, std::string_view name) {
  for (;;) {
    std::size_t amp = query.find('&');
    std::string_view item = query.substr(0, amp);
    std::size_t eq = item.find('=');
    if (eq != std::string_view::npos && item.substr(0, eq) == name) return item.substr(eq + 1);
    if (amp == std::string_view::npos) return std::nullopt;
    query.remove_prefix(amp + 1);
  }
}

OAuthAnswer answer_oauth_request(std::string_view request_bytes) {
  // Kept in a named string because the views taken from it below must stay valid.
  const std::string text = lossy_utf8(request_bytes);
  std::optional<std::string> code, error;
  if (auto query = request_query(text)) {
    if (auto c = query_param(*query, "code")) code = std::string(*c);
    // The description is preferred, and the plain error value serves only when it is missing.
    if (auto e = query_param(*query, "error_description")) {
      error = std::string(*e);
    } else if (auto e2 = query_param(*query, "error")) {
      error = std::string(*e2);
    }
  }
  OAuthAnswer answer;
  // Logs whether a code arrived, not the code itself.
  answer.log_line = std::string("[varn] OAuth callback \xE2\x80\x94 code: ") + (code ? "true" : "false") +
                    ", error: " + (error ? "Some(" + debug_quoted(*error) + ")" : std::string("None"));
  std::string body;
  // A code wins: if the request carries both a code and an error, the success page is shown.
  if (code) {
    body = kSuccessPage;
  } else {
    body = std::string(kFailurePageHead) + html_escape(error ? *error : "No authorization code received") +
           std::string(kFailurePageTail);
  }
  answer.response = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  answer.code = std::move(code);
  return answer;
}

Result<std::uint16_t> start_oauth_server(const platform::AppHandlePtr& app, ProcessFlags& flags,
                                         platform::Clock& clock, const OAuthListenerOptions& options) {
  ProcessFlags::set(flags.OAUTH_SHUTDOWN);
  clock.sleep_for(kShutdownPause);
  // Cleared before the new thread starts, which would otherwise stop at its first look at the
  // flag.
  ProcessFlags::clear(flags.OAUTH_SHUTDOWN);

  auto unavailable = [&](int err) {
    return make_error("Port " + std::to_string(options.port) + " unavailable: " + os_error_message(err));
  };
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return unavailable(errno);
  // A listener that just served its one connection leaves the port in TIME_WAIT; an
  // immediate second sign-in must still bind.
  int one = 1;
  (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(options.port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 128) != 0) {
    // Saved first, because close may overwrite errno.
    int err = errno;
    ::close(fd);
    return unavailable(err);
  }
  int fl = ::fcntl(fd, F_GETFL);
  if (fl < 0 || ::fcntl(fd, F_SETFL, fl | O_NONBLOCK) != 0) {
    int err = errno;
    ::close(fd);
    return make_error("Failed to set non-blocking: " + os_error_message(err));
  }
  socklen_t len = sizeof addr;
  (void)::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  // Read back from the socket, since with port 0 the system has picked the number.
  const std::uint16_t port = ntohs(addr.sin_port);
  try {
    // std::thread copies its arguments, so the two references need std::ref. If the constructor
    // throws, no thread has taken the socket and it is closed below.
    std::thread(oauth_listener, fd, app, std::ref(flags), std::ref(clock), options.silent_client_timeout)
        .detach();
  } catch (const std::system_error& e) {
    ::close(fd);
    return make_error(std::string("Failed to start OAuth listener: ") + e.what());
  }
  return port;
}

}  // namespace varn
