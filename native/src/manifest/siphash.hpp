#pragma once
// SipHash with a 128-bit result, as the asset catalogue's perfect hash uses it
// (1 compression and 3 finalisation rounds); the round counts are parameters so the
// published 2-4 vectors can check the same code.
#include <cstdint>
#include <string_view>

namespace varn::manifest {

struct Hash128 {
  std::uint64_t h1 = 0;  // first half of the digest (its bytes 0..7, little-endian)
  std::uint64_t h2 = 0;  // second half (bytes 8..15)
  friend bool operator==(const Hash128&, const Hash128&) = default;
};

Hash128 siphash128(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1,
                   std::string_view data) noexcept;

inline Hash128 siphash13_128(std::uint64_t k0, std::uint64_t k1, std::string_view data) noexcept {
  return siphash128(1, 3, k0, k1, data);
}

}  // namespace varn::manifest
