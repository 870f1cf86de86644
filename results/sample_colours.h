#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolbex::results {

// How the points of one sample (or one series) are drawn in every plot: a colour and a marker shape.
enum class MarkerShape : std::uint8_t { circle, square, triangle_up, diamond, triangle_down, cross, plus };

struct SampleStyle {
  std::uint8_t red, green, blue;
  MarkerShape marker;
};

// The style of the sample first seen `index`-th (0 the first). The colours are the seven of Okabe & Ito's
// colour-blind-safe set (Okabe, M. & Ito, K. 2008, "Color Universal Design"), yellow left out for it
// vanishes on white; the markers turn over with them, and shift by one after each round of seven colours,
// so the first 49 samples differ in colour or shape from every other, and neighbours always in both.
SampleStyle sample_style(std::size_t index);

// The samples of a plot in the order they first appear, each keeping its style from then on.
class SamplePalette {
 public:
  // The index of a sample, adding it when new.
  std::size_t index_of(std::string_view sample);
  SampleStyle style_of(std::string_view sample) { return sample_style(index_of(sample)); }
  const std::vector<std::string>& samples() const { return samples_; }

 private:
  std::vector<std::string> samples_;
};

}  // namespace kolbex::results
