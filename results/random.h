#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kolbex::results {

// The random numbers of the Monte Carlo uncertainty, written here so that the same seed gives the same
// numbers with every compiler and standard library (std::normal_distribution and its kin are not
// specified bit for bit and differ between libraries).

// SplitMix64 (Steele, Lea & Flood 2014, "Fast splittable pseudorandom number generators", OOPSLA; the
// constants of Vigna's public-domain splitmix64.c): advances `state` by the golden gamma and returns the
// mixed value. Used to spread a seed over a generator's state.
std::uint64_t splitmix64(std::uint64_t& state);

// xoshiro256** 1.0 (Blackman & Vigna 2021, "Scrambled linear pseudorandom number generators", ACM
// Transactions on Mathematical Software 47(4), 36; reference code xoshiro256starstar.c, public domain).
class Xoshiro256 {
 public:
  // The state as given (it must not be all zero).
  explicit Xoshiro256(const std::array<std::uint64_t, 4>& state) : s_(state) {}
  // The state from four successive SplitMix64 outputs of `seed`, as the authors advise.
  static Xoshiro256 seeded(std::uint64_t seed);

  std::uint64_t next();
  // Uniform on [0, 1): the upper 53 bits of next() times 2^-53.
  double uniform();
  // Standard normal (mean 0, SD 1) by Marsaglia's polar method (Marsaglia & Bray 1964, SIAM Review 6,
  // 260-264): pairs of uniforms in the unit disc, the second deviate kept for the next call. Only
  // std::log and std::sqrt are used, no sine or cosine.
  double normal();

 private:
  std::array<std::uint64_t, 4> s_;
  double spare_ = 0;
  bool has_spare_ = false;
};

// The generator of one draw of one analysis: its own stream from (seed, analysis hash, draw index), so a
// draw's numbers depend on neither the thread that makes it nor the order of the analyses.
Xoshiro256 substream(std::uint64_t seed, std::uint64_t analysis, std::uint64_t draw);

// FNV-1a, 64 bits (Fowler, Noll & Vo; offset basis 14695981039346656037, prime 1099511628211), built up
// a piece at a time: texts by their bytes, numbers by the bit pattern of the double, least significant
// byte first whatever the machine, with -0 hashed as 0.
class StableHash {
 public:
  StableHash& add(std::string_view text);
  StableHash& add(double x);
  StableHash& add(std::uint64_t x);
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace kolbex::results
