#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "results/calculation.h"
#include "results/profile.h"
#include "results/ui/xy_plot_view.h"
#include "thermometry/partner_analysis.h"

class QComboBox;

namespace kolbex::results {

// One calculated analysis with what its table row says beyond the table's columns.
struct ProfileSource {
  const CalculatedAnalysis* analysis = nullptr;
  thermometry::GarnetContext context;
};

// The zoning profiles of the results: the user picks the traverse or sample and, if wanted, one of the
// thirty temperatures. What it needs of the analyses is copied when it opens, so it outlives the results.
class ProfileWindow : public PlotWindow {
  Q_OBJECT
 public:
  ProfileWindow(const std::vector<ProfileSource>& sources, const thermometry::SampleRule& rule,
                std::filesystem::path folder, shell::Desktop& desktop, QWidget* parent = nullptr);

  const std::vector<Profile>& profiles() const { return profiles_; }
  QComboBox* profileBox() const { return profile_box_; }
  QComboBox* temperatureBox() const { return temperature_box_; }
  // The profile shown, by its index among profiles(); and the temperature, by its index in
  // temperature_choices() (-1: none).
  void showProfile(int index);
  void chooseTemperature(int index);

 protected:
  QString fileStem() const override;

 private:
  void rebuild();
  void redraw();

  std::vector<ProfileEntry> entries_;
  std::vector<std::array<double, 30>> temperatures_;  // of each entry, in temperature_choices() order
  std::vector<TemperatureChoice> choices_ = temperature_choices();
  int temperature_ = -1;
  std::vector<Profile> profiles_;
  QComboBox* profile_box_ = nullptr;
  QComboBox* temperature_box_ = nullptr;
};

}  // namespace kolbex::results
