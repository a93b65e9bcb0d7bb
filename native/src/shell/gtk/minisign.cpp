/*
 * Checks a detached Ed25519 signature over bytes held in memory and hands back the comment that
 * was signed with it. The key and the signature each arrive as text inside an outer base64 layer:
 * that layer is removed, the text is split into lines, and chosen lines are decoded again into
 * fixed-size binary records. The data signature is checked before the comment signature, and the
 * first failing step returns an error, so a returned comment means both checks passed. Nothing is
 * kept between calls.
 */
#include "shell/gtk/minisign.hpp"

#include <sodium.h>

#include <vector>

namespace varn::gtk {
namespace {

Result<std::string> base64_decode(std::string_view text) {
  // Base64 never decodes to more bytes than it has characters, so the input size is enough room;
  // the real length is cut afterwards.
  std::string out(text.size(), '\0');
  size_t length = 0;
  // With a null end pointer, libsodium fails on trailing characters it cannot decode instead of
  // stopping quietly in front of them.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                        " \t\r\n", &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return Error{"invalid base64"};
  out.resize(length);
  return out;
}

// The views point into the caller's text, which must outlive them. Blank lines are dropped, so
// indexes count non-empty lines: "a\r\n\nb" gives "a" and "b".
std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) out.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace

Result<std::string> verify_minisign(std::string_view pubkey_b64, std::string_view signature_b64, std::string_view data) {
  if (sodium_init() < 0) return Error{"signature check unavailable"};
  Result<std::string> key_text = base64_decode(pubkey_b64);
  if (!key_text.ok()) return Error{"invalid update public key"};
  auto key_lines = lines(*key_text);
  if (key_lines.empty()) return Error{"invalid update public key"};
  // The key is the last line, so text with no comment line above it is accepted too.
  Result<std::string> key = base64_decode(key_lines.back());
  // 42 bytes: 2 for the algorithm, 8 for the key id, 32 for the Ed25519 key.
  if (!key.ok() || key->size() != 42 || key->compare(0, 2, "Ed") != 0) return Error{"invalid update public key"};

  Result<std::string> sig_text = base64_decode(signature_b64);
  if (!sig_text.ok()) return Error{"invalid update signature"};
  auto sig_lines = lines(*sig_text);
  if (sig_lines.size() < 4) return Error{"invalid update signature"};
  Result<std::string> sig = base64_decode(sig_lines[1]);
  Result<std::string> global = base64_decode(sig_lines[3]);
  constexpr std::string_view kTrusted = "trusted comment: ";
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature; the global
  // signature is a bare 64.
  if (!sig.ok() || sig->size() != 74 || !global.ok() || global->size() != 64 ||
      sig_lines[2].substr(0, kTrusted.size()) != kTrusted)
    return Error{"invalid update signature"};
  // Comparing the key ids first gives a wrong key its own error text, apart from altered data.
  if (sig->compare(2, 8, *key, 2, 8) != 0) return Error{"the update was signed with another key"};

  const auto* pk = reinterpret_cast<const unsigned char*>(key->data() + 10);
  const auto* signature = reinterpret_cast<const unsigned char*>(sig->data() + 10);
  const std::string alg = sig->substr(0, 2);
  std::string message;
  // "ED" signs the 64-byte BLAKE2b hash of the data, "Ed" the data itself.
  if (alg == "ED") {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                       nullptr, 0);
    message.assign(reinterpret_cast<const char*>(digest), sizeof digest);
  } else if (alg == "Ed") {
    message.assign(data);
  } else {
    return Error{"invalid update signature"};
  }
  if (crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                  pk) != 0)
    return Error{"the update's signature does not match"};
  // The trusted comment is signed too, together with the signature.
  std::string signed_comment = sig->substr(10, 64);
  // The prefix is left out because the global signature covers only the 64 signature bytes
  // followed by the comment's own text.
  signed_comment += sig_lines[2].substr(kTrusted.size());
  if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(global->data()),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                  signed_comment.size(), pk) != 0)
    return Error{"the update's signature does not match"};
  return std::string(sig_lines[2].substr(kTrusted.size()));
}

}  // namespace varn::gtk
