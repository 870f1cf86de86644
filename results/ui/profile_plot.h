#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

#include "results/profile.h"
#include "results/ui/xy_plot.h"

namespace kolbex::results {

// A zoning profile as a picture: the end-members (per cent) in one panel, Fe/(Fe+Mg) in a second and the
// chosen temperature (degrees Celsius) in a third when there is one, against the profile's position
// axis; points with markers joined by lines, one series per component. `temperature` names it ("TFS78
// (Grt-Bt)").
PlotPicture profile_picture(const Profile& profile, const QString& temperature = {});

// The profiles of a profile table (as kolbex-calc writes it) with at least `least` points each, drawn
// into `out_folder` as "profile_<name>.svg" and ".png"; `drawn` counts them. False with the reason when
// the table cannot be read or a file cannot be written.
bool render_profiles(const std::filesystem::path& table, const std::filesystem::path& out_folder,
                     std::size_t least, int& drawn, std::string& error);

}  // namespace kolbex::results
