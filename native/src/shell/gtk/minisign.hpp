#pragma once
// Verification of a minisign signature in memory (Ed25519, plain or BLAKE2b-prehashed),
// before a downloaded update is written anywhere.
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace varn::gtk {

// `pubkey_b64` and `signature_b64` are base64 of the two-line public-key text and of the
// four-line signature text, as the update feed and the manifest carry them. The answer is
// the trusted comment, verified with the global signature.
Result<std::string> verify_minisign(std::string_view pubkey_b64, std::string_view signature_b64, std::string_view data);

}  // namespace varn::gtk
