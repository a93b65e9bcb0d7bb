/*
 * Computes a keyed 128-bit hash: two keys seed four state words, the data is mixed in as
 * little-endian 8-byte words, and both halves of the result are drawn from that one state. Each
 * step changes the state, so their order is part of the result.
 */
#include "manifest/siphash.hpp"

#include <bit>

namespace varn::manifest {
namespace {

struct State {
  std::uint64_t v0, v1, v2, v3;

  void round() noexcept {
    v0 += v1; v1 = std::rotl(v1, 13); v1 ^= v0; v0 = std::rotl(v0, 32);
    v2 += v3; v3 = std::rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = std::rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = std::rotl(v1, 17); v1 ^= v2; v2 = std::rotl(v2, 32);
  }
  void rounds(int n) noexcept {
    for (int i = 0; i < n; ++i) round();
  }
  void compress(std::uint64_t m, int c) noexcept {
    v3 ^= m;
    rounds(c);
    v0 ^= m;
  }
  std::uint64_t sum() const noexcept { return v0 ^ v1 ^ v2 ^ v3; }
};

std::uint64_t load_le(const unsigned char* p, std::size_t n) noexcept {
  std::uint64_t m = 0;
  for (std::size_t i = 0; i < n; ++i) m |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return m;
}

}  // namespace

Hash128 siphash128(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1,
                   std::string_view data) noexcept {
  State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
          k1 ^ 0x7465646279746573ULL};
  s.v1 ^= 0xee;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  const std::size_t n = data.size();
  const std::size_t whole = n - n % 8;
  for (std::size_t i = 0; i < whole; i += 8) s.compress(load_le(p + i, 8), c_rounds);
  // Runs even for empty data. At most 7 leftover bytes leave the top byte free for the length
  // modulo 256: 10 bytes give one whole word, then 2 bytes combined with 10 << 56.
  s.compress(load_le(p + whole, n % 8) | (static_cast<std::uint64_t>(n) << 56), c_rounds);

  s.v2 ^= 0xee;
  s.rounds(d_rounds);
  Hash128 out;
  out.h1 = s.sum();
  // Continues from the state that gave h1, so h1 must be taken first.
  s.v1 ^= 0xdd;
  s.rounds(d_rounds);
  out.h2 = s.sum();
  return out;
}

}  // namespace varn::manifest
