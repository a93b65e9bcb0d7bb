/*
 * Tests the asset pipeline from hashing and slot placement through packing and decompression to
 * the answers for request addresses. Some tests compare the assets embedded in the binary with the
 * folder on disk; others use a small set of files packed in memory. That set is built once and
 * shared, so tests that need a changed catalogue alter a copy. The script hash test also runs
 * openssl and base64 in a shell.
 */
#include "manifest/assets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "manifest/pack.hpp"
#include "manifest/siphash.hpp"
#include "manifest_support.hpp"

namespace fs = std::filesystem;
using namespace varn::manifest;

using varn::test::read_file;
using varn::test::run;

namespace {

// The folder the build packed: the web build when it exists, else the placeholder.
fs::path packed_folder() {
  // Looked up when the test runs, while the assets were embedded at build time. Both must see the
  // same folder with the same contents, or the byte comparisons fail.
  const fs::path dist = fs::path(VARN_SOURCE_ROOT) / "dist";
  return fs::is_directory(dist) ? dist
                                : fs::path(VARN_SOURCE_ROOT) / "native" / "assets-placeholder";
}

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char above 0x7F can be.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The length is given because the literal contains zero bytes; without it the string would end at
// the first one.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

// Each file serves a case below: an entry page with leading white space, an empty file, pages
// reachable without their full name, binary signatures, and two scripts whose folders differ only
// in case.
std::vector<std::pair<std::string, std::string>> fixture_files() {
  return {{"/index.html", "\n  <!DOCTYPE html><html><body>entry</body></html>"},
          {"/assets/index-A_b.js", "console.log('entry module');"},
          {"/assets/index-X.css", "body{margin:0}"},
          {"/images/relics/.gitkeep", ""},
          {"/icon.png", kPng + "pixels"},
          {"/bg.jpg", "\xFF\xD8\xFF\xE0jpeg"},
          {"/data.json", "{\"a\":1}"},
          {"/docs/index.html", "<html>docs</html>"},
          {"/about.html", "<p>about</p>"},
          {"/notes.txt", "plain notes"},
          {"/Assets/Zed.js", "zed()"}};
}

// Packed on first use and kept until the program ends, so references to the catalogue and its
// entries stay valid across tests.
const PackedAssets& fixture() {
  static auto packed = PackedAssets::from_files(fixture_files(), 5);
  return *packed.value();
}

}  // namespace

TEST(SipHash, MatchesTheReferenceVectorsOfTheTwoFourVariant) {
  // Key 00..0f, message 00 01 .. (n-1): the published SipHash-2-4-128 outputs.
  const std::array<std::array<unsigned char, 16>, 3> expected = {{
      {0xa3, 0x81, 0x7f, 0x04, 0xba, 0x25, 0xa8, 0xe6, 0x6d, 0xf6, 0x72, 0x14, 0xc7, 0x55, 0x02,
       0x93},
      {0xda, 0x87, 0xc1, 0xd8, 0x6b, 0x99, 0xaf, 0x44, 0x34, 0x76, 0x59, 0x11, 0x9b, 0x22, 0xfc,
       0x45},
      {0x81, 0x77, 0x22, 0x8d, 0xa4, 0xa4, 0x5d, 0xc7, 0xfc, 0xa3, 0x8b, 0xde, 0xf6, 0x0a, 0xff,
       0xe4},
  }};
  // The key bytes 00 to 0f are read as two little-endian words, so byte 00 is the lowest of k0 and
  // byte 08 the lowest of k1.
  const std::uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;
  std::string message;
  for (std::size_t n = 0; n < expected.size(); ++n) {
    const Hash128 h = siphash128(2, 4, k0, k1, message);
    std::array<unsigned char, 16> bytes{};
    for (int i = 0; i < 8; ++i) {
      // Writes each half lowest byte first, h1 into bytes 0 to 7 and h2 into 8 to 15, to match the
      // byte order of the expected outputs.
      bytes[i] = static_cast<unsigned char>(h.h1 >> (8 * i));
      bytes[8 + i] = static_cast<unsigned char>(h.h2 >> (8 * i));
    }
    EXPECT_EQ(bytes, expected[n]) << "length " << n;
    // Appended after the check, so round n hashes exactly n bytes and the first round hashes the
    // empty message.
    message.push_back(static_cast<char>(n));
  }
  // Messages longer than one block, and the one-three variant differs from two-four.
  const std::string long_text(37, 'x');
  // Key and text are equal here, so only the round counts can make the difference. The next check
  // keeps the variant and changes only the key.
  EXPECT_NE(siphash13_128(0, 1, long_text), siphash128(2, 4, 0, 1, long_text));
  EXPECT_NE(siphash13_128(0, 1, long_text), siphash13_128(0, 2, long_text));
}

TEST(PerfectHash, PlacesEveryKeyOnItsOwnSlot) {
  // The sizes surround the step of one displacement per five keys: 4 and 5 keys need one, 6 need
  // two, 87 need 18 and 400 need 80.
  for (std::size_t n : {1u, 4u, 5u, 6u, 87u, 400u}) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < n; ++i)
      keys.push_back("/assets/chunk-" + std::to_string(i * 7919) + ".js");
    auto phf = build_perfect_hash(keys);
    ASSERT_TRUE(phf.ok()) << phf.error();
    EXPECT_EQ(phf->displacements.size(), (n + 4) / 5) << n;
    // A set drops repeats, so a size of n proves that no two keys share a slot.
    std::set<std::size_t> slots(phf->slots.begin(), phf->slots.end());
    EXPECT_EQ(slots.size(), n);
    // The lookup's own arithmetic lands each key on the slot the builder chose.
    std::vector<Asset> entries(n);
    for (std::size_t i = 0; i < n; ++i) entries[phf->slots[i]].path = keys[i];
    // The displacements and the hash key must come from the same build, since the slots were
    // chosen for that pair.
    const AssetMap map{phf->displacements, entries, phf->hash_key};
    for (const auto& key : keys) ASSERT_EQ(map.get(key), &entries[map.slot(key)]) << key;
  }
  // Equal keys hash alike and can never be separated, so the builder reports the repeated path
  // instead of searching on.
  EXPECT_EQ(build_perfect_hash({"/a", "/b", "/a"}).error(), "Duplicate asset path /a");
}

TEST(EmbeddedAssets, HoldEveryFileOfThePackedFolderByteForByte) {
  const AssetCatalogue catalogue = embedded_assets();
  const fs::path folder = packed_folder();
  std::size_t files = 0;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    ++files;
    // generic_string gives forward slashes on every platform, and the added leading slash
    // completes the form in which keys are stored.
    const std::string key = "/" + item.path().lexically_relative(folder).generic_string();
    const Asset* asset = catalogue.get(key);
    ASSERT_NE(asset, nullptr) << key;
    auto bytes = decompress(*asset);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    // Compared inside EXPECT_TRUE so that a mismatch prints the path and not the whole contents of
    // both files.
    EXPECT_TRUE(*bytes == read_file(item.path())) << key;
  }
  // The loop proved that each file is in the catalogue; equal counts prove that the catalogue
  // holds nothing else.
  EXPECT_EQ(catalogue.entries.size(), files);
  EXPECT_EQ(catalogue.displacements.size(), (files + 4) / 5);
  EXPECT_TRUE(catalogue.inline_script_hashes.entries.empty());
  EXPECT_EQ(catalogue.inline_script_hashes.get("/index.html"), nullptr);
}

TEST(EmbeddedAssets, ScriptHashesAreWhatOpensslPrints) {
  const fs::path folder = packed_folder();
  std::vector<std::pair<std::string, fs::path>> scripts;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    const std::string key = "/" + item.path().lexically_relative(folder).generic_string();
    if (item.is_regular_file() && key.ends_with(".js"))
      scripts.emplace_back(lower(key) + '\0' + key, item.path());
  }
  std::sort(scripts.begin(), scripts.end());
  // One shell for all files; each digest ends in a line of its own.
  std::string command;
  for (const auto& [key, path] : scripts) {
    // With -w0 base64 prints no line break at all, so the echo supplies the one that the loop
    // below splits on.
    command += "openssl dgst -sha256 -binary '" + path.string() + "' | base64 -w0; echo;";
  }
  std::vector<std::string> expected;
  std::string digests = scripts.empty() ? "" : run(command);
  for (std::size_t start = 0, end; (end = digests.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string digest = digests.substr(start, end - start);
    // A SHA-256 digest has 32 bytes, which base64 writes as 44 characters. Any other length means
    // the command failed for that file.
    ASSERT_EQ(digest.size(), 44u) << "openssl gave " << digest;
    expected.push_back("'sha256-" + digest + "'");
  }
  ASSERT_EQ(expected.size(), scripts.size());
  std::vector<std::string> actual;
  for (const ScriptHash& h : embedded_assets().script_hashes) {
    EXPECT_EQ(h.kind, ScriptHashKind::Script);
    // 44 characters of digest plus 8 for the opening quote and "sha256-" and 1 for the closing
    // quote.
    EXPECT_EQ(h.text.size(), 53u);
    actual.emplace_back(h.text);
  }
  // Comparing the whole lists checks the order of the hashes as well as their values.
  EXPECT_EQ(actual, expected);
}

TEST(AssetCatalogue, RefusesAbsentKeysAtTheOneSlotTheyHashTo) {
  const AssetCatalogue& catalogue = fixture().catalogue();
  // Mostly near misses of stored keys: other case, one letter short, a slash too many or too few.
  // The last has a zero byte after a complete key, so a comparison that stopped there would
  // wrongly match.
  const std::string absent[] = {"",
                                "/",
                                "index.html",
                                "/INDEX.HTML",
                                "/index.htm",
                                "/index.html/",
                                "/assets/missing.js",
                                std::string("/assets/index-A_b.js\0x", 22)};
  for (const std::string& key : absent) EXPECT_EQ(catalogue.get(key), nullptr) << key;
  // A catalogue without entries must answer null too, before any slot is computed from its size.
  EXPECT_EQ(AssetCatalogue{}.get("/index.html"), nullptr);

  // Put an absent key on a slot other than its own: the lookup still refuses it, so it
  // never looked there. On its own slot it is found.
  const std::string key = "/assets/missing.js";
  const std::size_t own = catalogue.slot(key);
  for (std::size_t elsewhere = 0; elsewhere < catalogue.entries.size(); ++elsewhere) {
    if (elsewhere == own) continue;
    // A fresh copy each round keeps the change to one entry. The displacements stay as they were,
    // so the key's own slot does not move.
    std::vector<Asset> entries(catalogue.entries.begin(), catalogue.entries.end());
    entries[elsewhere].path = key;
    AssetCatalogue moved = catalogue;
    moved.entries = entries;
    EXPECT_EQ(moved.get(key), nullptr) << "slot " << elsewhere;
  }
  std::vector<Asset> entries(catalogue.entries.begin(), catalogue.entries.end());
  // The same change on the key's own slot must succeed, which shows that the refusals above came
  // from the position and not from the altered entry.
  entries[own].path = key;
  AssetCatalogue placed = catalogue;
  placed.entries = entries;
  EXPECT_EQ(placed.get(key), &entries[own]);
}

TEST(PackedAssets, RefusesAMissingFolder) {
  auto r = PackedAssets::from_folder("/nonexistent/dist");
  // Must stop the test on failure, since the next line reads an error that only a failed result
  // has.
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "Web build folder /nonexistent/dist not found");
}

TEST(AssetCatalogue, PacksScriptHashesInCaseInsensitivePathOrder) {
  const AssetCatalogue& catalogue = fixture().catalogue();
  // Only the two .js files count; the pages, styles and other files get no script hash.
  ASSERT_EQ(catalogue.script_hashes.size(), 2u);
  // "/Assets/Zed.js" sorts after "/assets/index-A_b.js" once case is ignored.
  EXPECT_EQ(catalogue.script_hashes[0].text, script_hash("console.log('entry module');"));
  EXPECT_EQ(catalogue.script_hashes[1].text, script_hash("zed()"));
  // The well-known digest of empty input, a fixed value that does not depend on the helper being
  // tested.
  EXPECT_EQ(script_hash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

TEST(Decompress, RoundTripsAndRejectsBrokenStreams) {
  const AssetCatalogue& catalogue = fixture().catalogue();
  for (const auto& [path, bytes] : fixture_files()) {
    const Asset* asset = catalogue.get(path);
    ASSERT_NE(asset, nullptr) << path;
    EXPECT_EQ(decompress(*asset).value(), bytes) << path;
  }
  EXPECT_EQ(catalogue.get("/images/relics/.gitkeep")->data.size(), 1u);  // the stream of no bytes

  const std::string good = brotli_compress(std::string(5000, 'v') + "arn", 11);
  // A stream one byte short, a complete one with bytes after it, text that is no stream, and no
  // data at all. The last differs from a packed empty file, whose stream still has one byte.
  const std::string broken[] = {good.substr(0, good.size() - 1), good + "junk", "not brotli at all",
                                std::string()};
  for (const std::string& data : broken) {
    auto r = decompress(Asset{"/x.js", data});
    ASSERT_FALSE(r.ok()) << data.size();
    EXPECT_EQ(r.error(), "Failed to decompress asset /x.js");
  }
}

TEST(AssetProtocol, AnswersFilesAndRoutes) {
  const AssetCatalogue& catalogue = fixture().catalogue();
  const auto list = fixture_files();
  const std::map<std::string, std::string> files(list.begin(), list.end());
  struct Case {
    std::string uri, file, mime;
  };
  // Query and fragment are dropped and escapes decoded before the lookup. A path then matches
  // directly, as a folder's index.html or with .html added; otherwise the entry page answers with
  // status 200, even for a missing script.
  const Case cases[] = {
      {"varn://localhost/", "/index.html", "text/html"},
      {"varn://localhost", "/index.html", "text/html"},
      {"", "/index.html", "text/html"},
      {"varn://localhost/index.html", "/index.html", "text/html"},
      {"varn://localhost/stats", "/index.html", "text/html"},
      {"varn://localhost/runs/1712345678?tab=deck#top", "/index.html", "text/html"},
      {"varn://localhost/assets/missing-Q1.js", "/index.html", "text/html"},
      {"varn://localhost/assets/index-A_b.js?v=3#x", "/assets/index-A_b.js", "text/javascript"},
      {"varn://localhost/assets/index-A%5Fb.js", "/assets/index-A_b.js", "text/javascript"},
      {"/assets/index-X.css", "/assets/index-X.css", "text/css"},
      {"/assets//./index-X.css/", "/assets/index-X.css", "text/css"},
      {"/images/relics/.gitkeep", "/images/relics/.gitkeep", "application/octet-stream"},
      {"/icon.png", "/icon.png", "image/png"},
      {"/bg.jpg", "/bg.jpg", "image/jpeg"},
      {"/data.json", "/data.json", "application/json"},
      {"/notes.txt", "/notes.txt", "text/plain"},
      {"/docs", "/docs/index.html", "text/html"},
      {"/about", "/about.html", "text/html"},
  };
  for (const Case& c : cases) {
    const AssetResponse r = serve_asset(catalogue, c.uri);
    EXPECT_EQ(r.status, 200) << c.uri;
    EXPECT_EQ(r.mime, c.mime) << c.uri;
    EXPECT_EQ(r.body, files.at(c.file)) << c.uri;
  }

  // Without an index.html the fallback has nothing to serve, so an unknown route becomes a 500.
  auto without_entry = PackedAssets::from_files({{"/app.js", "x()"}}, 1);
  const AssetResponse missing = serve_asset(without_entry.value()->catalogue(), "/stats");
  EXPECT_EQ(missing.status, 500);
  EXPECT_EQ(missing.body, "Asset index.html not found");
}

TEST(AssetProtocol, ReducesAddressesToKeys) {
  // Only the text is reduced here: "/stats" stays as it is, and choosing a file for it is left to
  // serve_asset. A percent sign without two hex digits is kept, while decoded bytes that are not
  // valid UTF-8 become replacement characters.
  const std::pair<std::string, std::string> cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"?q=1", "/index.html"},
      {"#top", "/index.html"},
      {"varn://localhost/stats/", "/stats"},
      {"varn://localhost/a%5Fb%2Fc", "/a_b/c"},
      {"/a//b/./c", "/a/b/c"},
      {"/%zz%4", "/%zz%4"},
      {"/%FF", "/\xEF\xBF\xBD"},
      {"/%E2%82", "/\xEF\xBF\xBD"},              // a sequence cut short
      {"/%E2%82%AC", "/\xE2\x82\xAC"},           // the euro sign
      {"/%C0%AF", "/\xEF\xBF\xBD\xEF\xBF\xBD"},  // an overlong "/" stays two bad bytes
      {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
  };
  for (const auto& [uri, key] : cases) EXPECT_EQ(request_key(uri), key) << uri;
}

TEST(AssetProtocol, ContentTypeFromSignatureThenExtension) {
  struct Case {
    std::string path, body, mime;
  };
  // A body of "x" has no signature, so the extension decides, in any case. An unknown extension
  // gives text/html, but none at all gives application/octet-stream, and a dot in a folder name
  // does not count. A recognised signature overrides the extension; "<htmlx>" is not one, because
  // the tag name must end after "html".
  const Case cases[] = {
      {"a.js", "x", "text/javascript"},
      {"a.MJS", "x", "text/javascript"},
      {"a.css", "x", "text/css"},
      {"a.htm", "x", "text/html"},
      {"a.svg", "<svg/>", "image/svg+xml"},
      {"a.ico", std::string("\0\0\1\0", 4), "image/vnd.microsoft.icon"},
      {"a.txt", "x", "text/plain"},
      {"a.weird", "x", "text/html"},
      {"noext", "x", "application/octet-stream"},
      {"dir.d/noext", "x", "application/octet-stream"},
      {"a.js", " \r\n\t<!doctype HTML>", "text/html"},
      {"a.css", "<Html lang=en>", "text/html"},
      {"a.css", "<htmlx>", "text/css"},
      {"a.js", "<!-- c -->", "text/html"},
      {"a.bin", kPng, "image/png"},
      {"a.bin", "\xFF\xD8\xFF\xDB", "image/jpeg"},
      {"a.bin", "GIF89a..", "image/gif"},
      {"a.bin", "RIFF\1\2\3\4WEBPVP8 ", "image/webp"},
      {"a.bin", "wOF2....", "font/woff2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(content_type(c.path, c.body), c.mime) << c.path << " " << c.body;
}
