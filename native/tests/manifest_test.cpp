/*
 * Pins the application's built-in description and its icons to exact values. The context tests
 * compare fields built from the embedded assets, including the update address and the version
 * parser. The icon tests read the image files from the source tree, check their headers byte by
 * byte, and then compare the compiled-in images with them. The source tree must therefore be
 * present at run time, and one comparison is skipped when ImageMagick is not installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manifest/app_context.hpp"
#include "manifest/pack.hpp"
#include "manifest_support.hpp"

namespace fs = std::filesystem;
using namespace varn::manifest;

using varn::test::read_file;
using varn::test::run;

namespace {

const fs::path kIcons = fs::path(VARN_SOURCE_ROOT) / "native" / "icons";

// Reads four bytes, most significant first: 00 00 02 00 gives 512. The cast stops bytes from 0x80
// up being sign-extended where char is signed. The caller must make sure that at + 4 lies within
// b.
std::uint32_t be32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Width and height from a PNG's header chunk.
std::pair<std::uint32_t, std::uint32_t> png_size(std::string_view png) {
  // 24 bytes cover the 8-byte signature, the chunk's length and type (8) and the two 4-byte sizes.
  // Anything else yields {0, 0}, which matches no expected size.
  if (png.size() < 24 || !png.starts_with("\x89PNG\r\n\x1A\n")) return {0, 0};
  return {be32(png, 16), be32(png, 20)};
}

}  // namespace

TEST(AppContext, DescribesTheApplication) {
  const AppContext context = build_app_context(embedded_assets());
  const ContextConfig& config = context.config;
  EXPECT_EQ(config.product_name, "Varn");
  EXPECT_EQ(config.version, "0.63.0");
  EXPECT_EQ(config.identifier, "com.morvi.varn");
  EXPECT_EQ(context.package.name, "Varn");
  EXPECT_EQ(context.package.package_name, "varn");
  EXPECT_EQ(context.package.version, (SemVer{0, 63, 0}));
  EXPECT_FALSE(config.content_security_policy.has_value());
  EXPECT_EQ(config.dev_url, "http://localhost:1420");
  EXPECT_EQ(config.frontend_dist, "../dist");
  EXPECT_EQ(config.bundle_icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                           "icons/128x128@2x.png",
                                                           "icons/icon.icns", "icons/icon.ico"}));

  ASSERT_EQ(config.windows.size(), 1u);
  const WindowConfig& w = config.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.url, "index.html");
  EXPECT_EQ(w.title, "Varn");
  EXPECT_EQ(w.width, 1480.0);
  EXPECT_EQ(w.height, 980.0);
  EXPECT_FALSE(w.decorations);
  EXPECT_TRUE(w.create && w.visible && w.focus && w.resizable && w.maximizable && w.minimizable &&
              w.closable);
  EXPECT_FALSE(w.center || w.fullscreen || w.maximized || w.transparent || w.always_on_top ||
               w.skip_taskbar || w.incognito || w.zoom_hotkeys_enabled || w.use_https_scheme);
  EXPECT_FALSE(w.x || w.y || w.min_width || w.min_height || w.max_width || w.max_height);

  EXPECT_EQ(context.permissions.allowed, permission_table().allowed);
  ASSERT_NE(context.assets, nullptr);
  // Comparing data pointers, not contents, shows that the context refers to the embedded table
  // itself and not to a copy.
  EXPECT_EQ(context.assets->entries.data(), embedded_assets().entries.data());
  // 32 by 32 pixels of four bytes each, 4096 in total.
  EXPECT_EQ(context.default_window_icon.size(), 32u * 32u * 4u);
}

TEST(AppContext, UpdateFeedIsTheConfiguredHostOverHttps) {
  // Binding to a member of the returned temporary keeps the whole context alive until the test
  // ends.
  const UpdaterConfig& updater = build_app_context(embedded_assets()).config.updater;
  ASSERT_EQ(updater.endpoints.size(), 1u);
  const std::string& endpoint = updater.endpoints[0];
  ASSERT_TRUE(endpoint.starts_with("https://")) << endpoint;
  EXPECT_TRUE(endpoint.ends_with("/update/{{target}}-{{arch}}/{{current_version}}")) << endpoint;
  EXPECT_EQ(updater.windows_install_mode, "passive");

  const std::string host = endpoint.substr(8, endpoint.find('/', 8) - 8);
  EXPECT_FALSE(host.empty());
  EXPECT_EQ(expand_update_endpoint(endpoint, "0.63.0"),
            "https://" + host + "/update/linux-x86_64/0.63.0");
  // Placeholders are replaced wherever they stand, even side by side, and an unknown one stays as
  // written.
  EXPECT_EQ(expand_update_endpoint("{{arch}}{{target}}/{{current_version}}{{other}}", "1.2.3"),
            "x86_64linux/1.2.3{{other}}");
}

TEST(AppContext, ParsesOnlyPlainSemanticVersions) {
  // Exactly three dot-separated numbers are accepted, without sign, prefix, suffix or leading
  // zero. The 20-digit number exceeds even 64 bits and must be refused, not wrapped around.
  const std::pair<std::string, std::optional<SemVer>> cases[] = {
      {"0.63.0", SemVer{0, 63, 0}},
      {"10.0.12", SemVer{10, 0, 12}},
      {"0.63", std::nullopt},
      {"0.63.0.1", std::nullopt},
      {"0.063.0", std::nullopt},
      {"v0.63.0", std::nullopt},
      {"0.63.0-beta", std::nullopt},
      {"0..0", std::nullopt},
      {"-1.0.0", std::nullopt},
      {"99999999999999999999.0.0", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parse_semver(text), expected) << text;
}

TEST(Icons, HaveTheListedSizes) {
  // The @2x file is named after its logical size and holds twice as many pixels each way, 256.
  const std::pair<std::string, std::uint32_t> pngs[] = {
      {"32x32.png", 32}, {"128x128.png", 128}, {"128x128@2x.png", 256}, {"tray.png", 512}};
  for (const auto& [name, size] : pngs) {
    EXPECT_EQ(png_size(read_file(kIcons / name)), std::make_pair(size, size)) << name;
  }

  // icon.ico: six square images of 32, 16, 24, 48, 64 and 256 (stored as 0) pixels.
  const std::string ico = read_file(kIcons / "icon.ico");
  // A 6-byte header and six 16-byte directory entries, 102 bytes, must exist before they are
  // indexed below.
  ASSERT_GE(ico.size(), 6u + 6 * 16);
  // The header is three little-endian 16-bit words: 0, type 1 for an icon, and 6 images. The
  // length is given because the text starts with a NUL.
  EXPECT_EQ(ico.substr(0, 6), std::string("\0\0\1\0\6\0", 6));
  const int sizes[] = {32, 16, 24, 48, 64, 0};
  for (int i = 0; i < 6; ++i) {
    // Entry i starts at 6 + 16 * i with width and height, and its bit depth sits 6 bytes in; for
    // the last entry these are bytes 86, 87 and 92.
    EXPECT_EQ(static_cast<unsigned char>(ico[6 + 16 * i]), sizes[i]) << i;
    EXPECT_EQ(static_cast<unsigned char>(ico[7 + 16 * i]), sizes[i]) << i;
    EXPECT_EQ(static_cast<unsigned char>(ico[12 + 16 * i]), 32) << "bits per pixel of image " << i;
  }

  const std::string icns = read_file(kIcons / "icon.icns");
  ASSERT_GE(icns.size(), 8u);
  EXPECT_EQ(icns.substr(0, 4), "icns");
  // The header stores the length of the whole file, so a truncated or padded file fails here.
  EXPECT_EQ(be32(icns, 4), icns.size());
}

TEST(Icons, CompiledInImagesAreTheIconFiles) {
  // Compared inside EXPECT_TRUE so that a mismatch does not print the raw image bytes.
  EXPECT_TRUE(menu_icon_png() == read_file(kIcons / "tray.png"));
  if (run("command -v convert").empty()) GTEST_SKIP() << "ImageMagick is not installed";
  // ImageMagick's own reading of the first image of icon.ico, as 8-bit RGBA rows.
  const std::string pixels =
      run("convert '" + (kIcons / "icon.ico").string() + "[0]' -depth 8 rgba:-");
  ASSERT_EQ(pixels.size(), 4096u);
  EXPECT_TRUE(default_window_icon_rgba() == pixels);
}

TEST(Icons, OnlyA32BitBitmapServesAsWindowIcon) {
  const std::string ico = read_file(kIcons / "icon.ico");
  // The unmodified file must pass first, so the failures below come from the changes made to it.
  EXPECT_TRUE(ico_first_image_rgba(ico, 32).ok());

  std::string png_first = ico;  // point the first entry at the 256-pixel PNG image
  // The first entry keeps its data size at byte 14 and its offset at byte 18. The sixth starts at
  // 86, so its own are at 94 and 98.
  png_first.replace(18, 4, ico.substr(6 + 5 * 16 + 12, 4));
  png_first.replace(14, 4, ico.substr(6 + 5 * 16 + 8, 4));
  // 21 bytes is one short of the header plus one entry (22). 200 bytes hold the whole directory
  // but cut off the 32-pixel image, whose pixels alone take 4096.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Unusable window icon: not an icon file"},
      {ico.substr(0, 21), "Unusable window icon: not an icon file"},
      {ico.substr(0, 200), "Unusable window icon: first image out of bounds"},
      {png_first, "Unusable window icon: first image is PNG, not a bitmap"},
  };
  for (const auto& [bytes, error] : cases) {
    auto r = ico_first_image_rgba(bytes, 32);
    ASSERT_FALSE(r.ok()) << error;
    EXPECT_EQ(r.error(), error);
  }
  EXPECT_EQ(ico_first_image_rgba(ico, 16).error(),
            "Unusable window icon: first image is not a 32-bit 16x16 bitmap");
}
