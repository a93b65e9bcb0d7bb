#pragma once
// Build-time half of the asset catalogue: compresses a web build folder, finds a perfect
// hash over its paths and writes the catalogue as C++ source. The build tool runs it;
// tests use it to pack small folders of their own.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "manifest/assets.hpp"

namespace varn::manifest {

struct PerfectHash {
  std::uint64_t hash_key = 0;
  std::vector<Displacement> displacements;  // one pair per five keys, rounded up
  std::vector<std::size_t> slots;           // slots[i]: where keys[i] lands
};

// Hash-and-displace: tries hash keys from a fixed sequence until every bucket (the
// biggest first) finds a displacement that puts its keys on free slots.
Result<PerfectHash> build_perfect_hash(const std::vector<std::string>& keys);

// "'sha256-<base64>'" of the bytes.
std::string script_hash(std::string_view bytes);

std::string brotli_compress(std::string_view bytes, int quality);

// A packed folder. The catalogue's views point into this object, so it stays put.
class PackedAssets {
 public:
  PackedAssets(const PackedAssets&) = delete;
  PackedAssets& operator=(const PackedAssets&) = delete;

  const AssetCatalogue& catalogue() const { return catalogue_; }

  // Packs every file below `folder`, keyed "/relative/path".
  static Result<std::unique_ptr<PackedAssets>> from_folder(const std::filesystem::path& folder,
                                                           int quality = 11);
  // Packs (path, bytes) pairs given in memory.
  static Result<std::unique_ptr<PackedAssets>> from_files(
      std::vector<std::pair<std::string, std::string>> files, int quality = 11);

 private:
  PackedAssets() = default;

  std::vector<std::string> paths_, data_, hash_texts_;
  std::vector<Displacement> displacements_;
  std::vector<Asset> entries_;
  std::vector<ScriptHash> script_hashes_;
  AssetCatalogue catalogue_;
};

// C++ source that defines `embedded_assets()` over the packed tables.
void write_catalogue_source(const AssetCatalogue& catalogue, std::ostream& out);

// The first image of an icon file as RGBA rows from the top; it must be a square
// 32-bit bitmap of `size` pixels.
Result<std::string> ico_first_image_rgba(std::string_view ico, int size);

// C++ source that defines the compiled-in images of app_context.hpp.
void write_icons_source(std::string_view window_icon_rgba, std::string_view menu_icon_png,
                        std::ostream& out);

// Writes `bytes` as a C++ string literal, split over lines.
void write_bytes_literal(std::string_view bytes, std::ostream& out);

}  // namespace varn::manifest
