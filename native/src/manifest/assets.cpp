/*
 * Answers web view requests from compressed tables held in memory. A request address is reduced to
 * a path, the path to a catalogue key, and a short list of keys is tried against the perfect-hash
 * map. The first entry that is present and decodes becomes the body; its type comes from the
 * decoded bytes or, failing that, from the requested path. The packer places entries with the same
 * two hash functions, so a change to either one makes tables packed earlier unusable. Nothing is
 * kept between requests.
 */
#include "manifest/assets.hpp"

#include <brotli/decode.h>

#include <array>
#include <memory>

#include "core/utf8.hpp"
#include "manifest/siphash.hpp"

namespace varn::manifest {

// One 128-bit hash supplies all three numbers: g is the upper half of h1, f1 its lower half, f2
// the lower half of h2.
KeyHashes key_hashes(std::uint64_t key, std::string_view text) noexcept {
  const Hash128 h = siphash13_128(0, key, text);
  return KeyHashes{static_cast<std::uint32_t>(h.h1 >> 32), static_cast<std::uint32_t>(h.h1),
                   static_cast<std::uint32_t>(h.h2)};
}

// `slots` must not be zero; the lookups below check for empty tables first. With f1 = 7, f2 = 5, d
// = {2, 3} and 10 slots: 3 + 7 * 2 + 5 = 22, so slot 2.
std::size_t displace(const KeyHashes& h, Displacement d, std::size_t slots) noexcept {
  const std::uint32_t mixed = d.d2 + h.f1 * d.d1 + h.f2;  // wraps by design
  return mixed % slots;
}

std::size_t AssetMap::slot(std::string_view key) const noexcept {
  if (displacements.empty() || entries.empty()) return 0;
  // The modulus must equal the packer's bucket count, which holds because it stores one
  // displacement per bucket.
  const KeyHashes h = key_hashes(hash_key, key);
  return displace(h, displacements[h.g % displacements.size()], entries.size());
}

const Asset* AssetMap::get(std::string_view key) const noexcept {
  if (displacements.empty() || entries.empty()) return nullptr;
  const Asset& candidate = entries[slot(key)];
  // An absent key still lands on some entry's slot, so only the path comparison tells a hit from a
  // miss.
  return candidate.path == key ? &candidate : nullptr;
}

Result<std::string> decompress(const Asset& asset) {
  auto fail = [&] { return make_error("Failed to decompress asset " + std::string(asset.path)); };
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return fail();

  std::string out;
  // Starts at one byte at least, since doubling zero would never make room. 100 compressed bytes
  // that hold 350 go through sizes 100, 200 and 400, then are cut to 350.
  out.resize(asset.data.empty() ? 1 : asset.data.size());  // grows by doubling
  std::size_t produced = 0;
  auto next_in = reinterpret_cast<const std::uint8_t*>(asset.data.data());
  std::size_t avail_in = asset.data.size();
  for (;;) {
    if (produced == out.size()) out.resize(out.size() * 2);
    // Worked out anew on each pass, because the resize may have moved the buffer. The decoder
    // itself advances next_in and avail_in.
    auto next_out = reinterpret_cast<std::uint8_t*>(out.data()) + produced;
    std::size_t avail_out = out.size() - produced;
    const BrotliDecoderResult r = BrotliDecoderDecompressStream(decoder.get(), &avail_in, &next_in,
                                                                &avail_out, &next_out, nullptr);
    produced = out.size() - avail_out;
    if (r == BROTLI_DECODER_RESULT_SUCCESS) {
      if (avail_in != 0) return fail();  // bytes after the end of the one stream
      out.resize(produced);
      return out;
    }
    // The whole input was handed over at the start, so a call for more input means the stream is
    // cut short; empty data ends here too.
    if (r != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return fail();  // corrupt or truncated
  }
}

namespace {

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
// Expects a digit that is_hex accepted. Setting bit 0x20 folds upper case to lower, so both 'F'
// and 'f' give 15.
int hex_value(char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// "%XX" becomes the byte XX; a "%" without two hex digits stays as it is.
std::string percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && is_hex(s[i + 1]) && is_hex(s[i + 2])) {
      out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

// The request's path, decoded, without its origin, query and fragment, and with one
// leading and one trailing "/" removed.
std::string request_path(std::string_view uri) {
  // Cut before the search for "://", so an address inside the query is not taken for the origin,
  // and before decoding, so "%3F" stays part of the path.
  uri = uri.substr(0, uri.find_first_of("?#"));
  if (const auto scheme = uri.find("://"); scheme != std::string_view::npos) {
    const auto path = uri.find('/', scheme + 3);
    uri = path == std::string_view::npos ? std::string_view{} : uri.substr(path);
  }
  if (!uri.empty() && uri.back() == '/') uri.remove_suffix(1);
  std::string path = lossy_utf8(percent_decode(uri));
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  return path.empty() ? std::string("index.html") : path;
}

// "/" followed by the path's components; empty and "." components do not count.
std::string key_of(std::string_view path) {
  std::string key;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      key += '/';
      key += part;
    }
    start = end + 1;
  }
  return key.empty() ? std::string("/") : key;
}

// `prefix` must be in upper case already, as only `text` is folded.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool looks_like_html(std::string_view body) {
  const auto first = body.find_first_not_of(" \t\n\r\f");
  if (first == std::string_view::npos) return false;
  body.remove_prefix(first);
  // Opening tags that mark an HTML document, each followed by a space or ">".
  static constexpr std::array<std::string_view, 17> kTags = {
      "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
      "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P", "<!--"};
  for (std::string_view tag : kTags) {
    // The character after the tag keeps "<article>" from matching "<A". A body that ends right
    // after the tag does not match.
    if (starts_with_ignoring_case(body, tag) && body.size() > tag.size() &&
        (body[tag.size()] == ' ' || body[tag.size()] == '>')) {
      return true;
    }
  }
  return false;
}

std::string_view sniffed_type(std::string_view body) {
  if (looks_like_html(body)) return "text/html";
  if (body.starts_with("\x89PNG\r\n\x1A\n")) return "image/png";
  if (body.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (body.starts_with("GIF87a") || body.starts_with("GIF89a")) return "image/gif";
  // Bytes 4 to 7 are skipped; the length test also keeps substr from starting past the end.
  if (body.size() >= 12 && body.starts_with("RIFF") && body.substr(8, 4) == "WEBP") {
    return "image/webp";
  }
  if (body.starts_with("wOFF")) return "font/woff";
  if (body.starts_with("wOF2")) return "font/woff2";
  return {};
}

std::string_view extension_type(std::string_view path) {
  // Without a "/", rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
  const std::string_view name = path.substr(path.rfind('/') + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return "application/octet-stream";
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  struct Known {
    std::string_view ext, type;
  };
  static constexpr std::array<Known, 9> kKnown = {{{"js", "text/javascript"},
                                                   {"mjs", "text/javascript"},
                                                   {"css", "text/css"},
                                                   {"html", "text/html"},
                                                   {"htm", "text/html"},
                                                   {"json", "application/json"},
                                                   {"svg", "image/svg+xml"},
                                                   {"ico", "image/vnd.microsoft.icon"},
                                                   {"txt", "text/plain"}}};
  for (const Known& k : kKnown) {
    if (k.ext == ext) return k.type;
  }
  // An unlisted extension counts as HTML, whereas a name with no dot, or only a leading one, is a
  // plain byte stream.
  return "text/html";
}

}  // namespace

std::string_view content_type(std::string_view requested_path, std::string_view body) noexcept {
  const std::string_view sniffed = sniffed_type(body);
  return sniffed.empty() ? extension_type(requested_path) : sniffed;
}

std::string request_key(std::string_view uri) { return key_of(request_path(uri)); }

AssetResponse serve_asset(const AssetCatalogue& catalogue, std::string_view uri) {
  const std::string path = request_path(uri);
  const std::string key = key_of(path);
  // For "settings" the order is "/settings", "/settings/index.html", "/settings.html",
  // "/index.html". An unknown path therefore gets the entry document with status 200, not an
  // error.
  const std::string candidates[] = {key, key + "/index.html", key + ".html", "/index.html"};
  for (const std::string& candidate : candidates) {
    const Asset* asset = catalogue.get(candidate);
    if (!asset) continue;
    Result<std::string> bytes = decompress(*asset);
    if (!bytes) continue;  // a stream that does not decode counts as absent
    AssetResponse response;
    // Must run before the bytes are moved out below. The extension is that of the requested path,
    // not of the candidate that matched.
    response.mime = std::string(content_type(path, *bytes));
    response.body = std::move(bytes).value();
    return response;
  }
  // Reached only when the entry document itself is absent or does not decode.
  return AssetResponse{500, "text/plain", "Asset index.html not found"};
}

}  // namespace varn::manifest
