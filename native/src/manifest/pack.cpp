#include "manifest/pack.hpp"

#include <brotli/encode.h>
#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

namespace varn::manifest {
namespace {

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

bool try_hash_key(std::uint64_t key, const std::vector<std::string>& keys, PerfectHash& out) {
  const std::size_t n = keys.size();
  const std::size_t bucket_count = (n + 4) / 5;
  std::vector<KeyHashes> hashes(n);
  std::vector<std::vector<std::size_t>> buckets(bucket_count);
  for (std::size_t i = 0; i < n; ++i) {
    hashes[i] = key_hashes(key, keys[i]);
    buckets[hashes[i].g % bucket_count].push_back(i);
  }
  std::vector<std::size_t> order(bucket_count);
  for (std::size_t b = 0; b < bucket_count; ++b) order[b] = b;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return buckets[a].size() > buckets[b].size();
  });

  std::vector<bool> taken(n, false);
  std::vector<std::size_t> slots(n);
  std::vector<Displacement> displacements(bucket_count);
  std::vector<std::size_t> trial;
  for (std::size_t b : order) {
    const auto& members = buckets[b];
    bool placed = members.empty();
    for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
      for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
        trial.clear();
        for (std::size_t i : members) {
          const std::size_t s = displace(hashes[i], {d1, d2}, n);
          if (taken[s] || std::find(trial.begin(), trial.end(), s) != trial.end()) break;
          trial.push_back(s);
        }
        if (trial.size() != members.size()) continue;
        for (std::size_t k = 0; k < members.size(); ++k) {
          taken[trial[k]] = true;
          slots[members[k]] = trial[k];
        }
        displacements[b] = {d1, d2};
        placed = true;
      }
    }
    if (!placed) return false;
  }
  out = PerfectHash{key, std::move(displacements), std::move(slots)};
  return true;
}

Result<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return make_error("Failed to read " + path.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return make_error("Failed to read " + path.string());
  return bytes;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

Result<PerfectHash> build_perfect_hash(const std::vector<std::string>& keys) {
  std::vector<std::string> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    return make_error("Duplicate asset path " + *std::adjacent_find(sorted.begin(), sorted.end()));
  }
  PerfectHash result;
  if (keys.empty()) return result;
  std::uint64_t seed =
      0x7661726e2d706b67ULL;  // fixed, so rebuilding the same files gives the same tables
  for (int attempt = 0; attempt < 10000; ++attempt) {
    if (try_hash_key(splitmix64(seed), keys, result)) return result;
  }
  return make_error("No perfect hash found for " + std::to_string(keys.size()) + " assets");
}

std::string script_hash(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  std::string base64(4 * ((length + 2) / 3) + 1, '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), digest,
                                      static_cast<int>(length));
  base64.resize(static_cast<std::size_t>(written));
  return "'sha256-" + base64 + "'";
}

std::string brotli_compress(std::string_view bytes, int quality) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) size = bytes.size() + 1024;  // the bound overflowed; brotli never grows that much
  std::string out(size, '\0');
  const bool ok = BrotliEncoderCompress(quality, 22, BROTLI_MODE_GENERIC, bytes.size(),
                                        reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                                        reinterpret_cast<std::uint8_t*>(out.data()));
  if (!ok) return {};
  out.resize(size);
  return out;
}

Result<std::unique_ptr<PackedAssets>> PackedAssets::from_folder(const std::filesystem::path& folder,
                                                                int quality) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    return make_error("Web build folder " + folder.string() + " not found");
  }
  std::vector<std::pair<std::string, std::string>> files;
  std::filesystem::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code kind_error;  // a dangling link is no file; listing goes on
    if (!it->is_regular_file(kind_error)) continue;
    auto bytes = read_file(it->path());
    if (!bytes) return std::move(bytes).take_error();
    std::string key(1, '/');
    key += it->path().lexically_relative(folder).generic_string();
    files.emplace_back(std::move(key), std::move(bytes).value());
  }
  if (ec) return make_error("Failed to list " + folder.string() + ": " + ec.message());
  return from_files(std::move(files), quality);
}

Result<std::unique_ptr<PackedAssets>> PackedAssets::from_files(
    std::vector<std::pair<std::string, std::string>> files, int quality) {
  std::sort(files.begin(), files.end());
  std::vector<std::string> keys;
  for (const auto& file : files) keys.push_back(file.first);
  auto phf = build_perfect_hash(keys);
  if (!phf) return std::move(phf).take_error();

  std::unique_ptr<PackedAssets> packed(new PackedAssets());
  const std::size_t n = files.size();
  packed->paths_.resize(n);
  packed->data_.resize(n);
  std::vector<std::pair<std::string, std::string>> scripts;  // (lower-case path, hash)
  for (std::size_t i = 0; i < n; ++i) {
    auto& [path, bytes] = files[i];
    std::string compressed = brotli_compress(bytes, quality);
    if (compressed.empty()) return make_error("Failed to compress " + path);
    if (path.ends_with(".js")) scripts.emplace_back(lower(path) + '\0' + path, script_hash(bytes));
    const std::size_t slot = phf->slots[i];
    packed->paths_[slot] = std::move(path);
    packed->data_[slot] = std::move(compressed);
  }
  std::sort(scripts.begin(), scripts.end());
  for (auto& script : scripts) packed->hash_texts_.push_back(std::move(script.second));

  packed->displacements_ = std::move(phf->displacements);
  for (std::size_t s = 0; s < n; ++s)
    packed->entries_.push_back({packed->paths_[s], packed->data_[s]});
  for (const auto& text : packed->hash_texts_)
    packed->script_hashes_.push_back({ScriptHashKind::Script, text});
  packed->catalogue_.displacements = packed->displacements_;
  packed->catalogue_.entries = packed->entries_;
  packed->catalogue_.hash_key = phf->hash_key;
  packed->catalogue_.script_hashes = packed->script_hashes_;
  return packed;
}

void write_bytes_literal(std::string_view bytes, std::ostream& out) {
  static constexpr char kOctal[] = "01234567";
  std::string line(1, '"');
  if (bytes.empty()) {
    out << "\"\"";
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      line += static_cast<char>(c);
    } else {
      // Always three digits, so a following digit never joins the escape.
      line += '\\';
      line += kOctal[c >> 6];
      line += kOctal[(c >> 3) & 7];
      line += kOctal[c & 7];
    }
    if (line.size() >= 96 || i + 1 == bytes.size()) {
      out << line << "\"";
      if (i + 1 != bytes.size()) out << "\n    ";
      line.assign(1, '"');
    }
  }
}

void write_catalogue_source(const AssetCatalogue& catalogue, std::ostream& out) {
  out << "// Generated by varn-pack from the web build; do not edit.\n"
         "#include \"manifest/assets.hpp\"\n\n"
         "namespace varn::manifest {\nnamespace {\n\n"
         "using namespace std::string_view_literals;\n\n";
  const auto& entries = catalogue.entries;
  for (std::size_t s = 0; s < entries.size(); ++s) {
    out << "constexpr std::string_view kData" << s << " = ";
    write_bytes_literal(entries[s].data, out);
    out << "sv;\n";
  }
  out << "\nconstexpr Asset kEntries[] = {\n";
  for (std::size_t s = 0; s < entries.size(); ++s) {
    out << "    {";
    write_bytes_literal(entries[s].path, out);
    out << "sv, kData" << s << "},\n";
  }
  out << "    {}};\n\nconstexpr Displacement kDisplacements[] = {\n";
  for (const Displacement& d : catalogue.displacements)
    out << "    {" << d.d1 << "u, " << d.d2 << "u},\n";
  out << "    {}};\n\nconstexpr ScriptHash kScriptHashes[] = {\n";
  for (const ScriptHash& h : catalogue.script_hashes) {
    out << "    {ScriptHashKind::Script, ";
    write_bytes_literal(h.text, out);
    out << "sv},\n";
  }
  // Each table ends in one unused element, so that none is ever of length zero.
  out << "    {}};\n\n}  // namespace\n\n"
         "AssetCatalogue embedded_assets() noexcept {\n"
         "  AssetCatalogue catalogue;\n"
         "  catalogue.displacements = std::span<const Displacement>(kDisplacements, "
      << catalogue.displacements.size() << ");\n"
      << "  catalogue.entries = std::span<const Asset>(kEntries, " << entries.size() << ");\n"
      << "  catalogue.hash_key = " << catalogue.hash_key << "ULL;\n"
      << "  catalogue.script_hashes = std::span<const ScriptHash>(kScriptHashes, "
      << catalogue.script_hashes.size() << ");\n"
      << "  return catalogue;\n}\n\n}  // namespace varn::manifest\n";
}

Result<std::string> ico_first_image_rgba(std::string_view ico, int size) {
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(ico[at]) |
                                      static_cast<unsigned char>(ico[at + 1]) << 8);
  };
  const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  const auto fail = [](std::string_view why) {
    return make_error("Unusable window icon: " + std::string(why));
  };
  if (ico.size() < 22 || u16(0) != 0 || u16(2) != 1 || u16(4) == 0) return fail("not an icon file");
  const std::size_t length = u32(14), offset = u32(18);
  if (offset > ico.size() || length > ico.size() - offset || length < 40)
    return fail("first image out of bounds");
  const std::string_view image = ico.substr(offset, length);
  if (image.starts_with("\x89PNG")) return fail("first image is PNG, not a bitmap");
  const auto at = [&](std::size_t i) { return u32(offset + i); };
  const auto n = static_cast<std::uint32_t>(size);
  // BITMAPINFOHEADER: the height counts the colour rows and the mask rows.
  if (at(0) != 40 || at(4) != n || at(8) != 2 * n || u16(offset + 14) != 32 || at(16) != 0) {
    return fail("first image is not a 32-bit " + std::to_string(size) + "x" + std::to_string(size) +
                " bitmap");
  }
  const std::size_t row = 4 * static_cast<std::size_t>(size);
  if (length < 40 + row * n) return fail("pixel data truncated");
  std::string rgba(row * n, '\0');
  for (std::size_t y = 0; y < n; ++y) {
    const std::string_view src = image.substr(40 + (n - 1 - y) * row, row);  // rows bottom-up
    for (std::size_t x = 0; x < row; x += 4) {
      rgba[y * row + x + 0] = src[x + 2];
      rgba[y * row + x + 1] = src[x + 1];
      rgba[y * row + x + 2] = src[x + 0];
      rgba[y * row + x + 3] = src[x + 3];
    }
  }
  return rgba;
}

void write_icons_source(std::string_view window_icon_rgba, std::string_view menu_icon_png,
                        std::ostream& out) {
  out << "// Generated by varn-pack from the icons folder; do not edit.\n"
         "#include \"manifest/app_context.hpp\"\n\n"
         "namespace varn::manifest {\n\n"
         "using namespace std::string_view_literals;\n\n"
         "std::string_view default_window_icon_rgba() noexcept {\n  return ";
  write_bytes_literal(window_icon_rgba, out);
  out << "sv;\n}\n\nstd::string_view menu_icon_png() noexcept {\n  return ";
  write_bytes_literal(menu_icon_png, out);
  out << "sv;\n}\n\n}  // namespace varn::manifest\n";
}

}  // namespace varn::manifest
