#include "results/ui/profile_window.h"

#include <QComboBox>
#include <QLabel>
#include <QToolBar>

#include <cmath>
#include <limits>

#include "results/ui/profile_plot.h"
#include "shell/ui/qt_text.h"

namespace kolbex::results {

ProfileWindow::ProfileWindow(const std::vector<ProfileSource>& sources, const thermometry::SampleRule& rule,
                             std::filesystem::path folder, shell::Desktop& desktop, QWidget* parent)
    : PlotWindow(QStringLiteral("Zoning Profile"), std::move(folder), desktop, parent) {
  setObjectName(QStringLiteral("profileWindow"));
  for (const ProfileSource& s : sources) {
    if (!s.analysis) continue;
    entries_.push_back(profile_entry(*s.analysis, s.context, rule));
    std::array<double, 30> t{};
    for (std::size_t k = 0; k < choices_.size() && k < t.size(); ++k)
      t[k] = profile_entry(*s.analysis, s.context, rule, choices_[k]).T;
    temperatures_.push_back(t);
  }
  choices()->addWidget(new QLabel(QStringLiteral(" Profile: ")));
  profile_box_ = new QComboBox;
  profile_box_->setObjectName(QStringLiteral("profileChoice"));
  profile_box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  choices()->addWidget(profile_box_);
  choices()->addWidget(new QLabel(QStringLiteral("  Temperature: ")));
  temperature_box_ = new QComboBox;
  temperature_box_->setObjectName(QStringLiteral("temperatureChoice"));
  temperature_box_->addItem(QStringLiteral("None"));
  for (const TemperatureChoice c : choices_)
    temperature_box_->addItem(QString::fromStdString(temperature_name(c)));
  temperature_box_->setToolTip(QStringLiteral("A temperature shown in a panel of its own under the profile"));
  choices()->addWidget(temperature_box_);
  rebuild();
  connect(profile_box_, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
  connect(temperature_box_, &QComboBox::currentIndexChanged, this, [this](int i) {
    temperature_ = i - 1;
    rebuild();
  });
}

// The profiles anew (a temperature changes what each entry holds), keeping the profile shown.
void ProfileWindow::rebuild() {
  const int shown = profile_box_->currentIndex();
  std::vector<ProfileEntry> entries = entries_;
  for (std::size_t i = 0; i < entries.size(); ++i)
    entries[i].T = temperature_ >= 0 ? temperatures_[i][static_cast<std::size_t>(temperature_)]
                                     : std::numeric_limits<double>::quiet_NaN();
  profiles_ = build_profiles(entries);
  const QSignalBlocker block(profile_box_);
  profile_box_->clear();
  for (const Profile& p : profiles_)
    profile_box_->addItem(
        QStringLiteral("%1 %2 (%3 analyses)")
            .arg(p.traverse ? QStringLiteral("traverse") : QStringLiteral("sample"),
                 shell::qt_text(p.name).isEmpty() ? QStringLiteral("(none)") : shell::qt_text(p.name))
            .arg(p.points.size()));
  profile_box_->setCurrentIndex(shown >= 0 && shown < profile_box_->count() ? shown : 0);
  redraw();
}

void ProfileWindow::redraw() {
  const int i = profile_box_->currentIndex();
  if (i < 0 || static_cast<std::size_t>(i) >= profiles_.size()) {
    PlotPicture empty;
    empty.title = QStringLiteral("Zoning profile");
    empty.note = QStringLiteral("No calculated analyses: calculate first.");
    empty.panels.resize(1);
    view().setPicture(empty);
    return;
  }
  const QString t =
      temperature_ >= 0
          ? QString::fromStdString(temperature_name(choices_[static_cast<std::size_t>(temperature_)]))
          : QString();
  PlotPicture picture = profile_picture(profiles_[static_cast<std::size_t>(i)], t);
  if (temperature_ >= 0 && !profiles_[static_cast<std::size_t>(i)].temperature)
    picture.note +=
        QStringLiteral("; no ") + t + QStringLiteral(" for these analyses (no partner, or no pressure)");
  view().setPicture(std::move(picture));
  setWindowTitle(QStringLiteral("Zoning Profile - ") + profile_box_->currentText());
}

void ProfileWindow::showProfile(int index) { profile_box_->setCurrentIndex(index); }

void ProfileWindow::chooseTemperature(int index) { temperature_box_->setCurrentIndex(index + 1); }

QString ProfileWindow::fileStem() const {
  const int i = profile_box_->currentIndex();
  return i < 0 || static_cast<std::size_t>(i) >= profiles_.size()
             ? QStringLiteral("profile")
             : QStringLiteral("profile_") +
                   QString::fromStdString(profile_file_stem(profiles_[static_cast<std::size_t>(i)]));
}

}  // namespace kolbex::results
