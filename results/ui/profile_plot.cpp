#include "results/ui/profile_plot.h"

#include <algorithm>
#include <array>
#include <set>

#include "shell/file_io.h"
#include "shell/ui/qt_text.h"

namespace kolbex::results {
namespace {

// The end-members by name and what they stand for, in the legend's order.
constexpr std::array<const char*, 5> end_member_names = {
    "Alm (almandine)", "Prp (pyrope)", "Sps (spessartine)", "Grs (grossular)", "Adr (andradite)"};

}  // namespace

PlotPicture profile_picture(const Profile& profile, const QString& temperature) {
  PlotPicture picture;
  const QString name =
      shell::qt_text(profile.name).isEmpty() ? QStringLiteral("(no sample)") : shell::qt_text(profile.name);
  picture.title = (profile.traverse ? QStringLiteral("Zoning profile of traverse ")
                                    : QStringLiteral("Zoning profile of sample ")) +
                  name;
  picture.subtitle =
      profile.andradite
          ? QStringLiteral("End-members: Fe2+, Mg, Mn and Ca on X, the Ca shared with andradite by Fe3+ on Y")
          : QStringLiteral("End-members: Fe2+, Mg, Mn and Ca as per cent of their sum on X");
  picture.x_caption = shell::qt_text(axis_caption(profile.axis));
  picture.whole_x = profile.axis == ProfileAxis::order;
  picture.legend_title = QStringLiteral("Components");
  const auto series = [&](ProfileValue value, const QString& label, std::size_t style) {
    PlotSeries s;
    s.name = label;
    s.style = sample_style(style);
    s.joined = true;
    for (const ProfilePoint& point : profile.points) {
      s.points.emplace_back(point.position, point.values[static_cast<std::size_t>(value)]);
      s.labels.push_back(shell::qt_text(point.sample_no));
    }
    return s;
  };
  PlotPanel end_members{QStringLiteral("End-members (mol %)"), {}};
  for (const ProfileValue v :
       {ProfileValue::Alm, ProfileValue::Prp, ProfileValue::Sps, ProfileValue::Grs, ProfileValue::Adr})
    if (profile.shows(v))
      end_members.series.push_back(series(v,
                                          QString::fromLatin1(end_member_names[static_cast<std::size_t>(v)]),
                                          static_cast<std::size_t>(v)));
  picture.panels.push_back(std::move(end_members));
  picture.panels.push_back(
      {QStringLiteral("Fe/(Fe+Mg)"), {series(ProfileValue::XFe, QStringLiteral("Fe/(Fe+Mg)"), 5)}});
  if (profile.temperature) {
    const QString label = temperature.isEmpty() ? QStringLiteral("T") : temperature;
    picture.panels.push_back({QStringLiteral("T (°C)"), {series(ProfileValue::T, label, 6)}});
  }
  int first = 0, last = 0;
  for (const ProfilePoint& point : profile.points) {
    first = first == 0 ? point.row : std::min(first, point.row);
    last = std::max(last, point.row);
  }
  picture.note = QStringLiteral("%1 analyses, rows %2 to %3").arg(profile.points.size()).arg(first).arg(last);
  return picture;
}

bool render_profiles(const std::filesystem::path& table, const std::filesystem::path& out_folder,
                     std::size_t least, int& drawn, std::string& error) {
  drawn = 0;
  std::string bytes, temperature;
  if (!shell::read_file_bytes(table, bytes, error)) {
    error = table.string() + ": " + error;
    return false;
  }
  std::vector<Profile> profiles;
  if (!read_profile_table(bytes, profiles, temperature, error)) {
    error = table.string() + ": " + error;
    return false;
  }
  std::set<std::string> stems;  // two names made the same by the file name's rule are told apart by a number
  for (const Profile& profile : profiles) {
    if (profile.points.size() < least) continue;
    const PlotPicture picture = profile_picture(profile, shell::qt_text(temperature));
    std::string name = "profile_" + profile_file_stem(profile);
    for (int k = 2; !stems.insert(name).second; ++k)
      name = "profile_" + profile_file_stem(profile) + "_" + std::to_string(k);
    const QString stem = QString::fromStdString((out_folder / name).string());
    for (const auto& [extension, write] :
         {std::pair{".svg", &write_plot_svg}, std::pair{".png", &write_plot_png}})
      if (!write(stem + QString::fromLatin1(extension), picture)) {
        error = (stem + QString::fromLatin1(extension)).toStdString() + ": cannot be written";
        return false;
      }
    ++drawn;
  }
  return true;
}

}  // namespace kolbex::results
