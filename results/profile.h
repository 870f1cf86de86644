#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "results/calculation.h"
#include "thermometry/exchange_inputs.h"
#include "thermometry/partner_analysis.h"

namespace kolbex::results {

// Zoning profiles: the end-members, Fe/(Fe+Mg) and optionally one temperature of the analyses of one
// garnet traverse (or one rock sample) against where each analysis lies along it.

// One of the thirty temperatures: its pair and its column among the pair's ten.
struct TemperatureChoice {
  thermometry::PartnerMineral pair{};
  int column = 0;
  bool operator==(const TemperatureChoice&) const = default;
};
// The thirty, garnet-biotite first, in the order of the results columns.
std::vector<TemperatureChoice> temperature_choices();
// The code heading its results column ("TFS78"); one code may head a column of two pairs.
std::string_view temperature_code(TemperatureChoice choice);
// The code with its pair, one name for each of the thirty: "TFS78 (Grt-Bt)", "TP85 (Grt-Opx)".
std::string temperature_name(TemperatureChoice choice);

// The values a profile plots, in this order.
enum class ProfileValue : std::uint8_t { Alm, Prp, Sps, Grs, Adr, XFe, T };
inline constexpr int profile_value_count = 7;
// "Alm", "Prp", "Sps", "Grs", "Adr", "Fe/(Fe+Mg)", "T".
std::string_view profile_value_name(ProfileValue value);

// One analysis as a profile sees it: its row, Sample No, the traverse or sample it belongs to, where it
// lies (micrometres, NaN when not given) and its values. Alm, Prp, Sps and Ca are per cent of
// Fe2+ + Mg + Mn2+ + Ca on X; Adr is the andradite of the four-component set (Ca split in proportion to
// Al, Fe3+ and Ti on Y), per cent; XFe is Fe2+/(Fe2+ + Mg); T in degrees Celsius.
struct ProfileEntry {
  int row = 0;
  std::string sample_no;
  std::string group;      // the traverse, or else the rock sample
  bool traverse = false;  // `group` is a traverse
  double distance, x, y;
  double Alm, Prp, Sps, Ca, Adr, XFe, T;
};
// Where an entry belongs and lies, from its context: its traverse, or else its sample by the pairing's rule;
// its distance and stage coordinates.
void place_entry(ProfileEntry& entry, const thermometry::GarnetContext& context,
                 const thermometry::SampleRule& rule);
// The entry of a calculated analysis. The end-members are computed whatever the species, unlike the
// diagram files, which keep them for six species only. The sample is the pairing's: the rock sample given
// in `context`, else the one `rule` reads from Sample No.
ProfileEntry profile_entry(const CalculatedAnalysis& analysis, const thermometry::GarnetContext& context,
                           const thermometry::SampleRule& rule,
                           std::optional<TemperatureChoice> temperature = std::nullopt);

// What a profile's position axis measures: the distance imported with the analyses; the running distance
// from point to point along their stage coordinates; or, without either for every analysis, their order.
enum class ProfileAxis : std::uint8_t { distance, xy_distance, order };
// "Distance (µm)", "Distance along X/Y (µm)", "Analysis order".
std::string_view axis_caption(ProfileAxis axis);

struct ProfilePoint {
  int row = 0;
  std::string sample_no;
  double position = 0;  // micrometres, or the analysis's number in order (1 the first)
  std::array<double, profile_value_count> values{};  // by ProfileValue; NaN where there is none
};

struct Profile {
  std::string name;  // the traverse's or the sample's
  bool traverse = false;
  ProfileAxis axis = ProfileAxis::order;
  // Some analysis has Fe3+ on Y: andradite is a component of its own, and Grs is the Ca share less it, so
  // that Alm + Prp + Sps + Grs + Adr = 100. Otherwise Grs is the whole Ca share and there is no Adr.
  bool andradite = false;
  bool temperature = false;          // some point has the chosen temperature
  std::vector<ProfilePoint> points;  // along the axis
  bool shows(ProfileValue value) const;
};

// The profiles of some analyses, in the order their traverses or samples first appear; within each, the
// analyses in the given order, or by distance where the axis is the imported distance.
std::vector<Profile> build_profiles(const std::vector<ProfileEntry>& entries);

// The profiles as a TAB-separated text (a header line, then one line per point, "\n" line ends) and back;
// the form in which kolbex-calc hands its profiles to the drawing program. `temperature` names the
// temperature's column ("TFS78"), empty when none was chosen. Reading fails with a reason for a text that
// is no such table.
std::string profile_table_text(const std::vector<Profile>& profiles, std::string_view temperature);
bool read_profile_table(std::string_view text, std::vector<Profile>& profiles, std::string& temperature,
                        std::string& error);

// A profile's name made safe as a file name: letters, digits, "-", "_" and "." kept, anything else "_".
std::string profile_file_stem(const Profile& profile);

}  // namespace kolbex::results
