#pragma once
// The web interface, compressed into the executable: a read-only catalogue keyed by a
// perfect hash of each file's path, and the asset protocol that serves it to the web view.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace varn::manifest {

// One file: its path below the web build folder ("/index.html", "/assets/index-X.js")
// and its bytes as one brotli stream.
struct Asset {
  std::string_view path;
  std::string_view data;
};

struct Displacement {
  std::uint32_t d1 = 0;
  std::uint32_t d2 = 0;
};

enum class ScriptHashKind : std::uint8_t { Script = 0 };

// "'sha256-<base64 of the digest>'" of one script file, in content-security form.
struct ScriptHash {
  ScriptHashKind kind = ScriptHashKind::Script;
  std::string_view text;
};

// Where a key lands: the displacement pair is chosen by g, the slot by f1 and f2.
struct KeyHashes {
  std::uint32_t g = 0;
  std::uint32_t f1 = 0;
  std::uint32_t f2 = 0;
};

KeyHashes key_hashes(std::uint64_t hash_key, std::string_view key) noexcept;
// (d2 + f1 * d1 + f2) in wrapping 32-bit arithmetic, then mod the slot count.
std::size_t displace(const KeyHashes& h, Displacement d, std::size_t slots) noexcept;

// A perfect-hash map from path to entry. Entries sit at the slots the hash gives, so a
// lookup hashes once and compares once; a key that is not present fails that comparison.
struct AssetMap {
  std::span<const Displacement> displacements;
  std::span<const Asset> entries;
  std::uint64_t hash_key = 0;

  // The only slot `get` looks at (0 for an empty map).
  std::size_t slot(std::string_view key) const noexcept;
  const Asset* get(std::string_view key) const noexcept;
};

struct AssetCatalogue : AssetMap {
  std::span<const ScriptHash> script_hashes;  // every ".js" file, paths ordered ignoring case
  AssetMap inline_script_hashes;              // empty: the entry document has no inline script
};

// The catalogue packed from the web build when this program was built.
AssetCatalogue embedded_assets() noexcept;

// The file's original bytes, decoded afresh on every call.
Result<std::string> decompress(const Asset& asset);

struct AssetResponse {
  int status = 200;
  std::string mime;
  std::string body;
};

// Answers one request of the asset protocol. `uri` is the whole address
// ("varn://localhost/assets/x.js?v=1") or just its path; the query, the fragment and
// the origin are ignored. Routes that are not files answer the entry document.
AssetResponse serve_asset(const AssetCatalogue& catalogue, std::string_view uri);

// The content type of a body: from its signature when recognised (HTML, PNG, JPEG and a
// few other binary formats), else from the extension of the requested path.
std::string_view content_type(std::string_view requested_path, std::string_view body) noexcept;

// The catalogue key a request path asks for first ("/" and "" give "/index.html").
std::string request_key(std::string_view uri);

}  // namespace varn::manifest
