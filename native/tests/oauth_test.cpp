/*
 * Checks the sign-in callback at two levels. Parsing and answering are tested on plain strings: a
 * request yields a code or none, a complete HTTP response and a log line. The listener is then
 * tested over real loopback sockets, where a request with a code must both get its page and reach
 * the app as an event. Most socket tests let the system choose the port, but the last one needs
 * port 17170 to be free. Listeners run on detached threads, so these tests wait for events and for
 * closed ports.
 */
#include "commands/oauth.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "fake_app.hpp"

namespace varn {
namespace {

using testing::FakeApp;

const std::string kSuccess =
    "<html><body style='font-family:system-ui;text-align:center;padding:60px;background:#1a1a2e;color:#e0e0e0'>"
    "<h2 style='color:#10b981'>Authentication successful</h2><p>You can close this tab and return to "
    "Varn.</p></body></html>";

// Inserts the text as it is, so cases with markup must pass the already escaped form they expect.
std::string failure_page(const std::string& shown) {
  return "<html><body style='font-family:system-ui;text-align:center;padding:60px;background:#1a1a2e;"
         "color:#e0e0e0'><h2 style='color:#ef4444'>Authentication failed</h2><p style='color:#a0a0b0'>" +
         shown + "</p><p>Please try again from Varn.</p></body></html>";
}

// Success and failure pages both go out with status 200. The length counts bytes, so a replacement
// character in the body adds three.
std::string http(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

TEST(OAuth, QueryParam) {
  struct Case {
    const char* query;
    const char* name;
    // No value means the name was not found; an empty view means it was there with nothing after
    // the equals sign.
    std::optional<std::string_view> value;
  };
  // Names match whole and by case, so "codex=1&code=2" gives 2. The first match wins, a bare
  // "code" without an equals sign is passed over, and the value runs from the first equals sign,
  // giving "a=b". Neither percent signs nor plus signs are decoded.
  for (const Case& c : {Case{"code=abc&state=x", "code", "abc"}, Case{"codex=1&code=2", "code", "2"},
                        Case{"code=1&code=2", "code", "1"}, Case{"code=", "code", ""},
                        Case{"code&code=a=b", "code", "a=b"}, Case{"&&code=3&", "code", "3"},
                        Case{"Code=1", "code", std::nullopt}, Case{"a%3D=1+2", "a%3D", "1+2"},
                        Case{"", "code", std::nullopt}}) {
    EXPECT_EQ(query_param(c.query, c.name), c.value) << c.query;
  }
}

TEST(OAuth, AnswerPagesAndLogLines) {
  struct Case {
    std::string request;
    std::optional<std::string> code;
    std::string body;
    std::string log_tail;  // after "code: "
  };
  // Starts with the space that ends the request target, so each case supplies just the method and
  // the target.
  const std::string r = " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  // The description is shown in preference to the error name, and percent escapes stay undecoded.
  // An empty code still counts as success, with "" as the code. In the case with bytes C2 A0 the
  // no-break space counts as white space, which leaves "a".
  const Case cases[] = {
      {"GET /?code=abc&state=x" + r, "abc", kSuccess, "true, error: None"},
      {"GET /?error=access_denied&error_description=User%20denied" + r, std::nullopt,
       failure_page("User%20denied"), "false, error: Some(\"User%20denied\")"},
      {"GET /?error=access_denied" + r, std::nullopt, failure_page("access_denied"),
       "false, error: Some(\"access_denied\")"},
      {"GET /" + r, std::nullopt, failure_page("No authorization code received"), "false, error: None"},
      {"GET /callback", std::nullopt, failure_page("No authorization code received"), "false, error: None"},
      {"", std::nullopt, failure_page("No authorization code received"), "false, error: None"},
      {"GET /?code=" + r, "", kSuccess, "true, error: None"},
      // The query ends at the second "?" and at the first white space.
      {"GET /?code=1?code=2" + r, "1", kSuccess, "true, error: None"},
      {"GET /?state=1?code=2" + r, std::nullopt, failure_page("No authorization code received"),
       "false, error: None"},
      {"GET /?code=a\xC2\xA0" "b HTTP/1.1\n\n", "a", kSuccess, "true, error: None"},
      // Only the request line counts; a bare line feed ends it too.
      {"GET / HTTP/1.1\nReferer: /?code=x\n\n", std::nullopt, failure_page("No authorization code received"),
       "false, error: None"},
      {"GET /?error=<script>\"a'\\" + r, std::nullopt, failure_page("&lt;script&gt;&quot;a&#39;\\"),
       "false, error: Some(\"<script>\\\"a'\\\\\")"},
      // Invalid UTF-8 becomes U+FFFD; controls are escaped in the log line only.
      {"GET /?error=a\xFF\x01" + r, std::nullopt, failure_page("a\xEF\xBF\xBD\x01"),
       "false, error: Some(\"a\xEF\xBF\xBD\\u{1}\")"},
  };
  for (const Case& c : cases) {
    OAuthAnswer a = answer_oauth_request(c.request);
    EXPECT_EQ(a.code, c.code) << c.request;
    EXPECT_EQ(a.response, http(c.body)) << c.request;
    // The three escaped bytes are an em dash in UTF-8.
    EXPECT_EQ(a.log_line, "[varn] OAuth callback \xE2\x80\x94 code: " + c.log_tail) << c.request;
  }
  EXPECT_EQ(kSuccess.size(), 225u);
}

TEST(OAuth, OnlyTheFirstReadIsParsed) {
  std::string request = "GET /?code=" + std::string(5000, 'x') + " HTTP/1.1\r\n\r\n";
  // Stands for a single read of 4096 bytes. The cut falls inside the code, and with no white space
  // after it the query simply runs to the end.
  OAuthAnswer a = answer_oauth_request(std::string_view(request).substr(0, 4096));
  ASSERT_TRUE(a.code);
  // "GET /?code=" takes 11 bytes, leaving 4085 of the 5000 letters.
  EXPECT_EQ(a.code->size(), 4096u - 11);
}

// A blocking client: connects, sends `request` (if any), reads until the server closes.
int connect_to(std::uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    // Callers take -1 as a sign that nobody is listening.
    return -1;
  }
  return fd;
}

// Takes over fd and closes it. MSG_NOSIGNAL keeps a send to an already closed connection from
// killing the test process with SIGPIPE.
std::string send_and_read(int fd, const std::string& request) {
  (void)::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buf[1024];
  // Stops at end of stream (0) or on an error (negative). It relies on the server closing the
  // connection, since Content-Length is not read.
  for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) reply.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return reply;
}

std::string get(std::uint16_t port, const std::string& target) {
  int fd = connect_to(port);
  // This text equals none of the expected responses, so a failed connection shows up in the
  // comparison.
  if (fd < 0) return "connect failed";
  return send_and_read(fd, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

// Port 0 lets the system pick a free port, so tests must connect to the port that was returned.
// The duration is how long a client may stay silent before it is dropped.
OAuthListenerOptions any_port(std::chrono::milliseconds silent = std::chrono::milliseconds(5000)) {
  return {0, silent};
}

TEST(OAuth, ServesOneConnectionOverLoopbackAndEmitsTheCode) {
  static ProcessFlags flags;  // the listener thread is detached
  auto app = std::make_shared<FakeApp>();
  auto port = start_oauth_server(app, flags, platform::system_clock(), any_port());
  ASSERT_TRUE(port.ok()) << port.error();
  EXPECT_EQ(get(*port, "/?code=abc&state=x"), http(kSuccess));
  // The event comes from the listener's thread, so having the reply in hand does not prove that it
  // has arrived.
  ASSERT_TRUE(app->wait_for_events(1));
  // The payload is JSON, hence the quotes inside the string.
  EXPECT_EQ(app->events(), (std::vector<FakeApp::Event>{{"oauth-callback", "\"abc\""}}));
  // One connection only: the port is closed afterwards.
  for (int i = 0; i < 200 && connect_to(*port) >= 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The loop above allows up to 200 tries with 5 ms pauses, about a second, for the listener to
  // close; this last attempt decides.
  EXPECT_LT(connect_to(*port), 0);
}

TEST(OAuth, FailurePageSendsNoEvent) {
  static ProcessFlags flags;
  auto app = std::make_shared<FakeApp>();
  auto port = start_oauth_server(app, flags, platform::system_clock(), any_port());
  ASSERT_TRUE(port.ok());
  EXPECT_EQ(get(*port, "/?error=access_denied"), http(failure_page("access_denied")));
  EXPECT_TRUE(app->events().empty());
}

TEST(OAuth, SilentOrMuteClientsAreDroppedAndTheListenerWaitsOn) {
  static ProcessFlags flags;
  auto app = std::make_shared<FakeApp>();
  // 200 ms instead of the default five seconds keeps the wait for the drop short.
  auto port = start_oauth_server(app, flags, platform::system_clock(), any_port(std::chrono::milliseconds(200)));
  ASSERT_TRUE(port.ok());
  int silent = connect_to(*port);
  ASSERT_GE(silent, 0);
  // The listener closes the silent connection (end of stream for us), then serves the next.
  char c;
  // Blocks until the listener gives up. 0 is an orderly close, while a reset would return -1.
  EXPECT_EQ(::recv(silent, &c, 1, 0), 0);
  ::close(silent);
  // A connection closed without a word does not end the listener either.
  int mute = connect_to(*port);
  ASSERT_GE(mute, 0);
  ::close(mute);
  // The third connection to the same listener gets its page, so the two wordless ones did not use
  // up its single answer.
  EXPECT_EQ(get(*port, "/?code=late"), http(kSuccess));
  ASSERT_TRUE(app->wait_for_events(1));
  EXPECT_EQ(app->events()[0].payload, "\"late\"");
}

// On the real port: an immediate second sign-in stops the first listener (also one stuck
// behind a client that says nothing) and binds again; a busy port is reported.
TEST(OAuth, StartOnTheFixedPortStopsTheWaitingListener) {
  static ProcessFlags flags;
  auto app = std::make_shared<FakeApp>();
  // Without options the fixed port is used.
  auto first = start_oauth_server(app, flags, platform::system_clock());
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(*first, 17170);
  int silent = connect_to(17170);
  ASSERT_GE(silent, 0);
  // The silent client occupies the first listener, so this start has to interrupt a pending read
  // and not just a wait for connections. Getting 17170 again shows that the port was released in
  // time.
  auto second = start_oauth_server(app, flags, platform::system_clock());
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(*second, 17170);
  ::close(silent);
  // Here the second listener has had no client at all, which covers stopping one that is still
  // waiting to accept.
  auto third = start_oauth_server(app, flags, platform::system_clock());
  ASSERT_TRUE(third.ok()) << third.error();
  EXPECT_EQ(get(17170, "/?code=1&code=2"), http(kSuccess));
  ASSERT_TRUE(app->wait_for_events(1));
  // Exactly one event: the two stopped listeners emitted nothing, and the first of the repeated
  // codes won.
  EXPECT_EQ(app->events(), (std::vector<FakeApp::Event>{{"oauth-callback", "\"1\""}}));

  // Another program holding the port.
  int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
  // Address reuse lets the bind below succeed while served connections on this port linger in
  // TIME_WAIT.
  int one = 1;
  ::setsockopt(blocker, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(17170);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The served listener closes its socket on its own thread: wait until the port is free.
  int bound = -1;
  // At most 200 tries 10 ms apart, about two seconds.
  for (int i = 0; i < 200 && bound != 0; ++i) {
    bound = ::bind(blocker, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    if (bound != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(bound, 0);
  // Linux lets two sockets with address reuse bind the same port as long as neither listens, so a
  // bind alone might not make the port busy.
  ASSERT_EQ(::listen(blocker, 1), 0);
  auto busy = start_oauth_server(app, flags, platform::system_clock());
  ::close(blocker);
  ASSERT_FALSE(busy.ok());
  // This holder is no listener that a new start could stop, so the system's error is passed on; 98
  // is its number on Linux.
  EXPECT_EQ(busy.error(), "Port 17170 unavailable: Address already in use (os error 98)");
}

}  // namespace
}  // namespace varn
