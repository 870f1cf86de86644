#include "results/sample_colours.h"

#include <algorithm>
#include <array>

namespace kolbex::results {
namespace {

struct Rgb {
  std::uint8_t red, green, blue;
};
// Okabe & Ito (2008): blue, vermilion, bluish green, reddish purple, orange, sky blue, black.
constexpr std::array<Rgb, 7> okabe_ito = {{
    {0, 114, 178},
    {213, 94, 0},
    {0, 158, 115},
    {204, 121, 167},
    {230, 159, 0},
    {86, 180, 233},
    {0, 0, 0},
}};
constexpr std::array<MarkerShape, 7> markers = {
    MarkerShape::circle,        MarkerShape::square, MarkerShape::triangle_up, MarkerShape::diamond,
    MarkerShape::triangle_down, MarkerShape::cross,  MarkerShape::plus};

}  // namespace

SampleStyle sample_style(std::size_t index) {
  const Rgb& c = okabe_ito[index % okabe_ito.size()];
  const std::size_t round = index / okabe_ito.size();
  return {c.red, c.green, c.blue, markers[(index + round) % markers.size()]};
}

std::size_t SamplePalette::index_of(std::string_view sample) {
  const auto found = std::find(samples_.begin(), samples_.end(), sample);
  if (found != samples_.end()) return static_cast<std::size_t>(found - samples_.begin());
  samples_.emplace_back(sample);
  return samples_.size() - 1;
}

}  // namespace kolbex::results
