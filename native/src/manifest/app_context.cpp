/*
 * Assembles the application context from build constants, the permission table, the default icon
 * and the given assets, and provides helpers for versions and update addresses. build_app_context
 * stores the update endpoint with its placeholders intact; expand_update_endpoint fills them in as
 * a separate step. The version text is parsed strictly while the context is built, and a malformed
 * one ends the process.
 */
#include "manifest/app_context.hpp"

#include <charconv>
#include <cstdlib>
#include <string>

#include "core/log.hpp"
#include "manifest/build_config.hpp"

namespace varn::manifest {

// Accepts exactly three dot-separated decimal numbers: "1.20.3" parses, while "1.2", "01.2.3" and
// "1.2.3-beta" give nullopt.
std::optional<SemVer> parse_semver(std::string_view text) noexcept {
  std::uint64_t parts[3] = {};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
    // No sign, no leading zero except "0" itself.
    if (p == end || *p < '0' || *p > '9' ||
        (*p == '0' && p + 1 != end && p[1] >= '0' && p[1] <= '9')) {
      return std::nullopt;
    }
    const auto r = std::from_chars(p, end, parts[i]);
    // The digit check has already passed, so what fails here is a number too large for 64 bits.
    if (r.ec != std::errc()) return std::nullopt;
    p = r.ptr;
  }
  if (p != end) return std::nullopt;
  return SemVer{parts[0], parts[1], parts[2]};
}

std::string_view update_target() noexcept {
#if defined(_WIN32)
  return "windows";
#elif defined(__APPLE__)
  return "darwin";
#else
  return "linux";
#endif
}

std::string_view update_arch() noexcept {
#if defined(__x86_64__) || defined(_M_X64)
  return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  return "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
  return "i686";
#else
  return "unknown";
#endif
}

// Copies the template character by character, replacing a known placeholder wherever one starts.
// On 64-bit x86 Linux, "{{target}}-{{arch}}" becomes "linux-x86_64". Inserted values are not
// scanned again, and unknown placeholders stay as they are.
std::string expand_update_endpoint(std::string_view endpoint, std::string_view current_version) {
  struct Placeholder {
    std::string_view name, value;
  };
  const Placeholder placeholders[] = {{"{{target}}", update_target()},
                                      {"{{arch}}", update_arch()},
                                      {"{{current_version}}", current_version}};
  std::string out;
  std::size_t i = 0;
  while (i < endpoint.size()) {
    bool replaced = false;
    for (const Placeholder& ph : placeholders) {
      if (endpoint.substr(i).starts_with(ph.name)) {
        out += ph.value;
        i += ph.name.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += endpoint[i++];
  }
  return out;
}

namespace {

// Constant text that must parse; a failure is a broken build, reported like any other
// failure of the context thread.
SemVer must_parse(std::string_view version) {
  if (auto v = parse_semver(version)) return *v;
  log_text("invalid version constant " + std::string(version) + "\n");
  std::abort();
}

}  // namespace

AppContext build_app_context(AssetCatalogue assets) {
  AppContext context;

  ContextConfig& config = context.config;
  config.product_name = "Varn";
  config.version = VARN_VERSION;
  config.identifier = "com.morvi.varn";
  config.windows.push_back(WindowConfig{});
  config.dev_url = "http://localhost:1420";
  config.frontend_dist = "../dist";
  config.bundle_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                         "icons/icon.icns", "icons/icon.ico"};
  config.updater.endpoints = {std::string("https://") + VARN_UPDATE_HOST +
                              "/update/{{target}}-{{arch}}/{{current_version}}"};
  config.updater.pubkey = VARN_UPDATE_PUBKEY;

  // Reads config.version, so the version has to be assigned before this point.
  context.package = PackageInfo{"Varn", must_parse(config.version), "varn", "", ""};
  context.default_window_icon = default_window_icon_rgba();
  context.permissions = permission_table();
  // The catalogue is held as shared and const, so copies of the context refer to one unchanging
  // object.
  context.assets = std::make_shared<const AssetCatalogue>(assets);
  return context;
}

}  // namespace varn::manifest
