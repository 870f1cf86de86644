#include "results/random.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace kolbex::results {
namespace {

constexpr std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

Xoshiro256 Xoshiro256::seeded(std::uint64_t seed) {
  std::array<std::uint64_t, 4> s{};
  for (std::uint64_t& word : s) word = splitmix64(seed);
  return Xoshiro256(s);
}

std::uint64_t Xoshiro256::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

double Xoshiro256::uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double Xoshiro256::normal() {
  if (has_spare_) {
    has_spare_ = false;
    return spare_;
  }
  // u, v uniform on (-1, 1); accepted inside the unit disc, s = u^2 + v^2 in (0, 1). Then
  // u sqrt(-2 ln s / s) and v sqrt(-2 ln s / s) are two independent standard normal deviates.
  double u, v, s;
  do {
    u = 2 * uniform() - 1;
    v = 2 * uniform() - 1;
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  const double f = std::sqrt(-2 * std::log(s) / s);
  spare_ = v * f;
  has_spare_ = true;
  return u * f;
}

Xoshiro256 substream(std::uint64_t seed, std::uint64_t analysis, std::uint64_t draw) {
  // Each key folded in through SplitMix64, so that neighbouring draw indices and hashes give unrelated
  // states.
  std::uint64_t state = seed;
  std::uint64_t key = splitmix64(state) ^ analysis;
  key = splitmix64(key) ^ draw;
  return Xoshiro256::seeded(splitmix64(key));
}

StableHash& StableHash::add(std::string_view text) {
  for (const char c : text) {
    h_ ^= static_cast<unsigned char>(c);
    h_ *= 1099511628211ull;
  }
  return add(static_cast<std::uint64_t>(text.size()));  // "ab"+"c" differs from "a"+"bc"
}

StableHash& StableHash::add(double x) {
  if (x == 0) x = 0;                                                          // -0 as 0
  if (x != x) return add(static_cast<std::uint64_t>(0x7ff8000000000000ull));  // every NaN as one
  return add(std::bit_cast<std::uint64_t>(x));
}

StableHash& StableHash::add(std::uint64_t x) {
  for (int i = 0; i < 8; ++i) {
    h_ ^= (x >> (8 * i)) & 0xffu;
    h_ *= 1099511628211ull;
  }
  return *this;
}

}  // namespace kolbex::results
