// The other untrusted inputs, one program each (VARN_FUZZ_INPUT picks it at compile time):
// the OAuth listener's request bytes, the asset protocol's address, the settings files' text,
// the window state file's text.
// No crash, no sanitizer report; answers keep their invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#if VARN_FUZZ_INPUT == 1
#include "commands/oauth.hpp"
#elif VARN_FUZZ_INPUT == 2
#include "manifest/assets.hpp"
#elif VARN_FUZZ_INPUT == 4
#include "settings/window_state.hpp"
#else
#include "commands/settings_files.hpp"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
#if VARN_FUZZ_INPUT == 1
  const varn::OAuthAnswer answer = varn::answer_oauth_request(text);
  if (answer.response.rfind("HTTP/1.1 ", 0) != 0) std::abort();
  if (answer.log_line.find('\n') != std::string::npos) std::abort();
  (void)varn::query_param(text, "code");
#elif VARN_FUZZ_INPUT == 2
  static const varn::manifest::AssetCatalogue catalogue = varn::manifest::embedded_assets();
  const varn::manifest::AssetResponse response = varn::manifest::serve_asset(catalogue, text);
  if (response.status < 100 || response.status > 599) std::abort();
  (void)varn::manifest::request_key(text);
  (void)varn::manifest::content_type(text, text);
#elif VARN_FUZZ_INPUT == 4
  // A usable state has usable sizes and writes out as text that reads back to the same
  // state; the written form always carries a position (0, 0 when none was read).
  if (auto state = varn::settings::parse_window_state(text)) {
    if (state->width < 100 || state->height < 100) std::abort();
    if (!state->has_position && (state->x != 0 || state->y != 0)) std::abort();
    auto again = varn::settings::parse_window_state(varn::settings::window_state_text(*state));
    state->has_position = true;
    if (!again || *again != *state) std::abort();
  }
#else
  // A file that reads back must write out as text that reads back to the same record.
  if (auto prefs = varn::parse_update_prefs(text)) {
    auto again = varn::parse_update_prefs(varn::update_prefs_pretty(*prefs));
    if (!again || *again != *prefs) std::abort();
  }
  if (auto storage = varn::parse_local_storage(text)) {
    auto again = varn::parse_local_storage(varn::local_storage_pretty(*storage));
    if (!again || *again != *storage) std::abort();
  }
#endif
  return 0;
}
