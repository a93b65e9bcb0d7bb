// The updater plugin: the feed over https only, a size-capped download whose minisign
// signature is checked in memory, and installation by atomically replacing the
// executable recorded at start. Network work runs on a thread of its own.

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "core/files.hpp"
#include "json/parse.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"
#include "manifest/app_context.hpp"
#include "manifest/update_binding.hpp"
#include "shell/gtk/minisign.hpp"
#include "shell/gtk/shell.hpp"

namespace varn::gtk {
namespace {

// This cap also bounds memory, since fetch collects the whole body in Download::body before
// anything reads it; the feed may take 1048576 bytes.
constexpr curl_off_t kMaxFeedBytes = 1 << 20;
constexpr curl_off_t kMaxPackageBytes = 512ll << 20;
constexpr long kFeedDeadlineMs = 60'000;
constexpr long kPackageDeadlineMs = 30L * 60'000;

// In a VARN_TEST_BUILD build a variable that is set wins over the built-in value, even when its
// text is empty. Otherwise the environment is not read, and the cast to void only quiets the
// unused-parameter warning.
std::string setting(const char* test_env, const std::string& built_in) {
#ifdef VARN_TEST_BUILD
  if (const char* v = g_getenv(test_env)) return v;
#else
  (void)test_env;
#endif
  return built_in;
}

// "linux-x86_64": the feed's key for this platform's package.
std::string update_target_name() {
  return std::string(manifest::update_target()) + "-" + std::string(manifest::update_arch());
}

// State of one transfer, shared by fetch and on_data. The caller sets cap and deadline_ms before
// fetch: with cap left at 0 the first non-empty chunk is refused, and curl takes a timeout of 0 as
// no timeout.
struct Download {
  std::string body;
  curl_off_t cap = 0;
  long deadline_ms = 0;  // the whole transfer, redirects included
  bool too_large = false;
  bool started = false;
  EventSink* progress = nullptr;  // where the download's progress goes, if anywhere
  CURL* curl = nullptr;
};

// curl calls this for each piece of the body. Returning anything but the piece's size makes curl
// stop the transfer with a write error, which is how the cap ends a download.
size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto* d = static_cast<Download*>(user);
  const size_t n = size * count;
  // Tested before appending, so body never grows past cap. With a cap of 1048576, a body of
  // 1048570 bytes and a piece of 10 is refused, while a piece of 6 still fits. This also covers a
  // server that announces no length, which CURLOPT_MAXFILESIZE_LARGE cannot reject up front.
  if (static_cast<curl_off_t>(d->body.size() + n) > d->cap) {
    d->too_large = true;
    return 0;
  }
  // Waits for the first piece because the response headers have been read by then and the length
  // is known if the server gave one; -1 or 0 is reported as null.
  if (d->progress && !d->started) {
    d->started = true;
    curl_off_t length = -1;
    curl_easy_getinfo(d->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    (void)d->progress->emit("varn://update-progress",
                            "{\"event\":\"Started\",\"data\":{\"contentLength\":" +
                                (length > 0 ? std::to_string(length) : std::string("null")) + "}}");
  }
  d->body.append(data, n);
  if (d->progress)
    (void)d->progress->emit("varn://update-progress",
                            "{\"event\":\"Progress\",\"data\":{\"chunkLength\":" + std::to_string(n) + "}}");
  return n;
}

// GET over https only (redirects too), certificate and host name checked.
Result<long> fetch(const std::string& url, Download& d) {
  if (url.rfind("https://", 0) != 0) return Error{"Update address is not https: " + url};
  CURL* curl = curl_easy_init();
  if (!curl) return Error{"Update request could not be created"};
  d.curl = curl;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, d.cap);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
  // Fewer than 1 byte per second over 60 seconds ends a stalled transfer long before the package
  // deadline.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, d.deadline_ms);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "varn-updater");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &d);
  const std::string ca = setting("VARN_TEST_UPDATE_CA", "");
  if (!ca.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // Asked before rc, because a piece refused by on_data comes back as a plain write error, whose
  // text would hide the real cause. An HTTP error such as 404 is no error here: the status goes
  // back and the caller judges it.
  if (d.too_large || rc == CURLE_FILESIZE_EXCEEDED) return Error{"Update download is larger than allowed"};
  if (rc != CURLE_OK) return Error{std::string("Update request failed: ") + curl_easy_strerror(rc)};
  return status;
}

std::string text_member(const json::Value& v, const char* key) {
  // A missing member and one that is not a string both give an empty text, so callers need one
  // test only.
  const json::Value* m = v.find(key);
  return m && m->is_string() ? *m->as_string() : std::string();
}

// Runs `work` on a thread and answers the page on the main loop.
void answer_later(Reply reply, std::function<Result<std::string>()> work) {
  // The thread is detached and nothing joins it, so whatever work refers to, the Updater included,
  // must outlive it.
  std::thread([reply = std::move(reply), work = std::move(work)]() mutable {
    std::shared_ptr<Result<std::string>> answer;
    // An exception leaving a thread's function would end the process, so it becomes an error
    // answer.
    try {
      answer = std::make_shared<Result<std::string>>(work());
    } catch (const std::exception& e) {
      answer = std::make_shared<Result<std::string>>(Error{std::string("Update failed: ") + e.what()});
    }
    // The reply is a WebKit object: answered and released on the main loop, not here.
    post_to_main([reply = std::move(reply), answer] { reply(std::move(*answer)); });
  }).detach();
}

}  // namespace

// Runs on the worker thread. The text "null" means no update; otherwise the answer carries a
// handle, rid, that download_and_install_now later looks up.
Result<std::string> Updater::check_now() {
  const manifest::AppContext& ctx = context_;
  const std::string current = ctx.config.version;
  const std::string endpoint = setting("VARN_TEST_UPDATE_ENDPOINT", ctx.config.updater.endpoints.empty()
                                                                        ? std::string()
                                                                        : ctx.config.updater.endpoints.front());
  const std::string url = manifest::expand_update_endpoint(endpoint, current);
  Download d;
  d.cap = kMaxFeedBytes;
  d.deadline_ms = kFeedDeadlineMs;
  Result<long> status = fetch(url, d);
  if (!status.ok()) return Error{status.error()};
  // Comes before the range test, as 204 is a success status but has no body to parse.
  if (*status == 204) return std::string("null");
  if (*status < 200 || *status >= 300)
    return Error{"Update endpoint did not respond with a successful status code (" + std::to_string(*status) + ")"};
  Result<json::Value> feed = json::parse_value(d.body);
  if (!feed.ok() || !feed->is_object()) return Error{"Update feed is not valid JSON"};
  std::string version = text_member(*feed, "version");
  // "v1.4.0" becomes "1.4.0", and that form is stored, answered and later compared with the signed
  // comment.
  if (!version.empty() && version[0] == 'v') version.erase(0, 1);
  auto offered = manifest::parse_semver(version);
  auto running = manifest::parse_semver(current);
  if (!offered || !running) return Error{"Update feed names an invalid version: " + version};
  // Tuples compare from left to right as numbers, so 1.10.0 is newer than 1.9.9. Nothing beyond
  // these three numbers counts.
  const auto key = [](const manifest::SemVer& v) { return std::tuple(v.major, v.minor, v.patch); };
  // Only a newer version is an update.
  if (key(*offered) <= key(*running)) return std::string("null");
  Update u{version, text_member(*feed, "url"), text_member(*feed, "signature")};
  // A platforms table overrides the top-level url and signature completely: without an entry for
  // this target the check fails rather than fall back to them.
  if (const json::Value* platforms = feed->find("platforms")) {
    const std::string target = update_target_name();
    const json::Value* p = platforms->find(target);
    if (!p) return Error{"Update feed has no package for " + target};
    u.url = text_member(*p, "url");
    u.signature = text_member(*p, "signature");
  }
  if (u.url.empty() || u.signature.empty()) return Error{"Update feed lacks the package's url or signature"};
  int rid;
  {
    // Checks and downloads run on threads of their own and may overlap, so the counter and the map
    // change under one lock.
    std::lock_guard lock(mutex_);
    rid = next_rid_++;
    updates_[rid] = u;
  }
  // The url and signature are not handed out; the page names the update by rid alone.
  json::Object answer{{"body", json::Value(text_member(*feed, "notes"))},
                      {"currentVersion", json::Value(current)},
                      {"date", json::Value(text_member(*feed, "pub_date"))},
                      {"rid", json::Value(static_cast<std::uint64_t>(rid))},
                      {"version", json::Value(version)}};
  return json::write_value(json::Value(std::move(answer)));
}

// Replaces the executable through a temporary file in its own folder, so a failure
// leaves the old one in place and the swap itself is one rename.
Result<void> Updater::install(const std::string& bytes) {
  const std::string& target = exe_path_;
  const std::string temp = target + ".update-XXXXXX";
  // mkstemp writes the chosen letters over the X's, so it needs a text it may change. The
  // ".update-" part must stay equal to the prefix in remove_update_leftovers.
  std::string name = temp;
  int fd = mkstemp(name.data());
  if (fd < 0) return Error{"Cannot write the update beside " + target};
  size_t written = 0;
  // write may take only part of the bytes, so the loop goes on from there. An error or zero ends
  // it, and the length test below then fails.
  while (written < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // mkstemp creates the file readable by its owner only and not executable, hence fchmod. fsync
  // comes before the rename so that the name does not point to data still unwritten if the machine
  // stops.
  const bool ok = written == bytes.size() && fchmod(fd, 0755) == 0 && fsync(fd) == 0;
  close(fd);
  if (!ok || rename(name.c_str(), target.c_str()) != 0) {
    unlink(name.c_str());
    return Error{"Cannot replace " + target};
  }
  return {};
}

Result<std::string> Updater::download_and_install_now(int rid) {
  Update u;
  {
    // The entry is copied so that the lock is not held through a download that may take half an
    // hour.
    std::lock_guard lock(mutex_);
    auto it = updates_.find(rid);
    if (it == updates_.end()) return Error{"No update with this handle"};
    u = it->second;
  }
  Download d;
  d.cap = kMaxPackageBytes;
  // A server that drips a byte now and then never trips the low-speed limit.
  d.deadline_ms = std::stol(setting("VARN_TEST_UPDATE_DEADLINE_MS", std::to_string(kPackageDeadlineMs)));
  d.progress = &events_;
  Result<long> status = fetch(u.url, d);
  if (!status.ok()) return Error{status.error()};
  if (*status < 200 || *status >= 300)
    return Error{"Update download failed with status " + std::to_string(*status)};
  (void)events_.emit("varn://update-progress", "{\"event\":\"Finished\"}");
  // The page has been told "Finished" by now, which speaks of the transfer alone. The steps below
  // can still fail, and that reaches it through the reply.
  const std::string pubkey = setting("VARN_TEST_UPDATE_PUBKEY", context_.config.updater.pubkey);
  // Must precede install, which writes the very bytes checked here, straight from memory.
  Result<std::string> comment = verify_minisign(pubkey, u.signature, d.body);
  if (!comment.ok()) return Error{comment.error()};
  // A genuine package of another release or platform is no update to this version here.
  if (Result<void> bound = manifest::check_update_binding(*comment, u.version, update_target_name()); !bound.ok())
    return Error{bound.error()};
  if (Result<void> installed = install(d.body); !installed.ok()) return Error{installed.error()};
  return std::string("null");
}

void remove_update_leftovers(const std::string& exe_path) {
  const std::filesystem::path exe = exe_path;
  // For "/opt/app/varn" this looks in "/opt/app" for names with the prefix "varn.update-". A bare
  // file name has no folder to search and is skipped.
  if (exe.has_parent_path()) remove_stale_temporaries(exe.parent_path(), {exe.filename().native() + ".update-"});
}

void Updater::check(Reply reply) {
  answer_later(std::move(reply), [this] { return check_now(); });
}

void Updater::download_and_install(JSCValue* args, Reply reply) {
  // The arguments are read before the thread starts, so the worker gets a plain number and no JSC
  // object. A missing or non-numeric rid stays -1 and is looked up like any other handle.
  int rid = -1;
  if (args && jsc_value_is_object(args) && jsc_value_object_has_property(args, "rid")) {
    JSCValue* v = jsc_value_object_get_property(args, "rid");
    if (jsc_value_is_number(v)) rid = jsc_value_to_int32(v);
    // The property getter returns a reference that the caller owns.
    g_object_unref(v);
  }
  answer_later(std::move(reply), [this, rid] { return download_and_install_now(rid); });
}

}  // namespace varn::gtk
