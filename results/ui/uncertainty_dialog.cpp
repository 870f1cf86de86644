#include "results/ui/uncertainty_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>

#include "shell/number_format.h"

namespace kolbex::results {
namespace {

const QString sigma_filter = QStringLiteral("Sigma table (*.csv *.txt *.tsv)|*.csv");

// A band's 1 sigma as typed: a number of 0 or more, as a spreadsheet writes it.
std::optional<double> typed_sigma(const QString& text) {
  const std::optional<double> value = shell::formatted_number(text.trimmed().toStdString());
  if (!value || !std::isfinite(*value) || *value < 0) return std::nullopt;
  return value;
}

QString band_limits(const SigmaBand& band) {
  const auto wt = [](double x) { return QString::number(x, 'g', 6); };
  if (std::isnan(band.min_wt) && std::isnan(band.max_wt)) return QStringLiteral("every concentration");
  if (std::isnan(band.min_wt)) return QStringLiteral("below %1 wt%").arg(wt(band.max_wt));
  if (std::isnan(band.max_wt)) return QStringLiteral("%1 wt% and above").arg(wt(band.min_wt));
  return QStringLiteral("%1 to %2 wt%").arg(wt(band.min_wt), wt(band.max_wt));
}

}  // namespace

std::optional<std::uint64_t> typed_seed(const QString& text) {
  const std::string digits = text.trimmed().toStdString();
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return seed;
}

UncertaintyDialog::UncertaintyDialog(shell::Desktop& desktop, const UncertaintyOptions& last,
                                     QString sigma_file, QWidget* parent)
    : QDialog(parent), desktop_(desktop) {
  setObjectName(QStringLiteral("uncertaintyDialog"));
  setWindowTitle(QStringLiteral("Uncertainty"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral("Each analysis is calculated again for every draw, its oxides (and its partners' oxides "
                     "and pressure) drawn from normal distributions about the measured values."),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  auto* form = new QFormLayout;
  draws_ = new QSpinBox(this);
  draws_->setObjectName(QStringLiteral("drawsBox"));
  draws_->setRange(min_draws, max_draws);
  draws_->setSingleStep(100);
  draws_->setGroupSeparatorShown(false);
  draws_->setValue(std::clamp(last.draws, min_draws, max_draws));
  form->addRow(QStringLiteral("Draws per analysis (%1 to %2):").arg(min_draws).arg(max_draws), draws_);
  seed_ = new QLineEdit(QString::number(last.seed), this);
  seed_->setObjectName(QStringLiteral("seedEdit"));
  seed_->setToolTip(QStringLiteral(
      "The same seed gives the same numbers on every machine, whatever the order of the rows"));
  form->addRow(QStringLiteral("Seed:"), seed_);
  layout->addLayout(form);

  auto* sigma_box = new QGroupBox(QStringLiteral("1 sigma of the oxides"), this);
  auto* sigma_layout = new QVBoxLayout(sigma_box);
  auto* own = new QLabel(QStringLiteral("An analysis's own sigma columns (imported with it) are used where "
                                        "given. For the other oxides:"),
                         sigma_box);
  own->setWordWrap(true);
  sigma_layout->addWidget(own);
  bands_button_ =
      new QRadioButton(QStringLiteral("the relative sigma of the oxide's concentration band:"), sigma_box);
  bands_button_->setObjectName(QStringLiteral("bandsButton"));
  sigma_layout->addWidget(bands_button_);
  bands_ = new QTableWidget(0, 2, sigma_box);
  bands_->setObjectName(QStringLiteral("bandsTable"));
  bands_->setHorizontalHeaderLabels(
      {QStringLiteral("Concentration"), QStringLiteral("1 sigma (% relative)")});
  bands_->verticalHeader()->hide();
  bands_->horizontalHeader()->setStretchLastSection(true);
  bands_->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* bands_row = new QHBoxLayout;
  bands_row->addWidget(bands_, 1);
  defaults_ = new QPushButton(QStringLiteral("Defaults"), sigma_box);
  defaults_->setObjectName(QStringLiteral("bandDefaultsButton"));
  bands_row->addWidget(defaults_, 0, Qt::AlignTop);
  sigma_layout->addLayout(bands_row);
  auto* caution = new QLabel(QStringLiteral("<i>The default bands (1 % above 10 wt%, 3 % for 1-10 wt%, 10 % "
                                            "below 1 wt%) are defaults, not measurements: give your probe's "
                                            "figures where you know them.</i>"),
                             sigma_box);
  caution->setObjectName(QStringLiteral("bandsCaution"));
  caution->setWordWrap(true);
  sigma_layout->addWidget(caution);
  file_button_ = new QRadioButton(QStringLiteral("a sigma file (CSV: quantity, sigma, unit):"), sigma_box);
  file_button_->setObjectName(QStringLiteral("sigmaFileButton"));
  sigma_layout->addWidget(file_button_);
  auto* file_row = new QHBoxLayout;
  file_ = new QLineEdit(sigma_file, sigma_box);
  file_->setObjectName(QStringLiteral("sigmaFileEdit"));
  browse_ = new QPushButton(QStringLiteral("Browse..."), sigma_box);
  browse_->setObjectName(QStringLiteral("sigmaBrowse"));
  file_row->addWidget(file_, 1);
  file_row->addWidget(browse_);
  sigma_layout->addLayout(file_row);
  auto* group = new QButtonGroup(this);
  group->addButton(bands_button_);
  group->addButton(file_button_);
  layout->addWidget(sigma_box);

  auto* pressure_form = new QFormLayout;
  pressure_ = new QDoubleSpinBox(this);
  pressure_->setObjectName(QStringLiteral("pressureSigmaBox"));
  pressure_->setRange(0, 100);
  pressure_->setDecimals(2);
  pressure_->setSingleStep(0.5);
  pressure_->setSpecialValueText(QStringLiteral("none"));
  pressure_->setValue(last.sigma.pressure.given() && !last.sigma.pressure.relative ? last.sigma.pressure.value
                                                                                   : 0.0);
  pressure_->setToolTip(QStringLiteral("For pairs whose rows give no pressure sigma of their own; 0: none"));
  pressure_form->addRow(QStringLiteral("1 sigma of the pressure (kbar):"), pressure_);
  layout->addLayout(pressure_form);

  reason_ = new QLabel(this);
  reason_->setObjectName(QStringLiteral("uncertaintyReason"));
  reason_->setWordWrap(true);
  reason_->setStyleSheet(QStringLiteral("color: #a00000"));
  layout->addWidget(reason_);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The bands the last run used where it took them from this table; else the defaults.
  const bool from_file = !sigma_file.isEmpty() && last.sigma.source.rfind("sigma file", 0) == 0;
  setBands(from_file || last.sigma.bands.empty() ? SigmaTable::default_bands() : last.sigma.bands);
  (from_file ? file_button_ : bands_button_)->setChecked(true);

  connect(seed_, &QLineEdit::textChanged, this, &UncertaintyDialog::refresh);
  connect(file_, &QLineEdit::textChanged, this, &UncertaintyDialog::refresh);
  connect(bands_, &QTableWidget::itemChanged, this, &UncertaintyDialog::refresh);
  connect(group, &QButtonGroup::buttonToggled, this, &UncertaintyDialog::refresh);
  connect(browse_, &QPushButton::clicked, this, &UncertaintyDialog::chooseSigmaFile);
  connect(defaults_, &QPushButton::clicked, this, [this] { setBands(SigmaTable::default_bands()); });
  refresh();
}

void UncertaintyDialog::setBands(const std::vector<SigmaBand>& bands) {
  band_rows_ = bands;
  const QSignalBlocker quiet(bands_);
  bands_->setRowCount(static_cast<int>(bands.size()));
  for (int r = 0; r < static_cast<int>(bands.size()); ++r) {
    const SigmaBand& band = bands[static_cast<std::size_t>(r)];
    auto* limits = new QTableWidgetItem(band_limits(band));
    limits->setFlags(limits->flags() & ~Qt::ItemIsEditable);
    bands_->setItem(r, 0, limits);
    // A band given as an absolute sigma is shown as such; the dialog edits relative ones.
    auto* sigma =
        new QTableWidgetItem(band.sigma.given() ? QString::number(band.sigma.value, 'g', 6) : QString());
    sigma->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bands_->setItem(r, 1, sigma);
  }
  bands_->resizeColumnToContents(0);
  const int height =
      bands_->horizontalHeader()->height() + 2 * bands_->frameWidth() + bands_->verticalHeader()->length();
  bands_->setFixedHeight(height + 2);
  refresh();
}

void UncertaintyDialog::chooseSigmaFile() {
  const QString name = desktop_.files.openFileName(this, sigma_filter);
  if (name.isEmpty()) return;
  file_->setText(name);
  file_button_->setChecked(true);
}

bool UncertaintyDialog::usesSigmaFile() const { return file_button_->isChecked(); }
QString UncertaintyDialog::sigmaFile() const { return file_->text().trimmed(); }

void UncertaintyDialog::refresh() {
  const bool file = usesSigmaFile();
  bands_->setEnabled(!file);
  defaults_->setEnabled(!file);
  file_->setEnabled(file);
  QString why;
  if (!typed_seed(seed_->text()))
    why = QStringLiteral("The seed must be a whole number from 0 to 18446744073709551615.");
  else if (file && sigmaFile().isEmpty())
    why = QStringLiteral("Choose the sigma file, or the concentration bands.");
  else if (file && !QFileInfo(sigmaFile()).isFile())
    why = QStringLiteral("There is no file %1.").arg(sigmaFile());
  else if (!file)
    for (int r = 0; r < bands_->rowCount() && why.isEmpty(); ++r) {
      const QTableWidgetItem* item = bands_->item(r, 1);
      const QString text = item ? item->text().trimmed() : QString();
      if (!text.isEmpty() && !typed_sigma(text))
        why = QStringLiteral("The sigma of %1 must be a number of 0 or more (empty: no sigma), not \"%2\".")
                  .arg(band_limits(band_rows_[static_cast<std::size_t>(r)]), text);
    }
  reason_->setText(why);
  reason_->setVisible(!why.isEmpty());
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(why.isEmpty());
}

bool UncertaintyDialog::canAccept() const { return buttons_->button(QDialogButtonBox::Ok)->isEnabled(); }
QString UncertaintyDialog::reason() const { return reason_->text(); }

std::optional<UncertaintyOptions> UncertaintyDialog::options(QString& error) const {
  UncertaintyOptions options;
  options.draws = draws_->value();
  options.seed = typed_seed(seed_->text()).value_or(1);
  options.threads = max_threads;
  if (usesSigmaFile()) {
    std::string why;
    std::optional<SigmaTable> table = read_sigma_file(sigmaFile().toStdString(), why);
    if (!table) {
      error = QStringLiteral("The sigma file %1 cannot be used: %2")
                  .arg(sigmaFile(), QString::fromStdString(why));
      return std::nullopt;
    }
    options.sigma = std::move(*table);
  } else {
    options.sigma.bands = band_rows_;
    bool as_default = true;
    const std::vector<SigmaBand> defaults = SigmaTable::default_bands();
    for (int r = 0; r < bands_->rowCount(); ++r) {
      SigmaBand& band = options.sigma.bands[static_cast<std::size_t>(r)];
      const QTableWidgetItem* item = bands_->item(r, 1);
      const std::optional<double> sigma = typed_sigma(item ? item->text() : QString());
      band.sigma = sigma ? thermometry::Sigma{*sigma, true} : thermometry::Sigma{};
      as_default = as_default && r < static_cast<int>(defaults.size()) &&
                   band.sigma == defaults[static_cast<std::size_t>(r)].sigma;
    }
    if (!as_default || bands_->rowCount() != static_cast<int>(defaults.size())) {
      QStringList bands;
      for (const SigmaBand& band : options.sigma.bands)
        bands << (band.sigma.given() ? QStringLiteral("%1 % %2").arg(
                                           QString::number(band.sigma.value, 'g', 6), band_limits(band))
                                     : QStringLiteral("none %1").arg(band_limits(band)));
      options.sigma.source =
          QStringLiteral("bands edited in the window (%1)").arg(bands.join(u", ")).toStdString();
    }
  }
  // A pressure sigma of the file stands unless the dialog gives one.
  if (pressure_->value() > 0) options.sigma.pressure = thermometry::Sigma{pressure_->value(), false};
  return options;
}

void UncertaintyDialog::accept() {
  if (!canAccept()) return;
  QString error;
  if (!options(error)) {
    reason_->setText(error);
    reason_->show();
    return;
  }
  QDialog::accept();
}

}  // namespace kolbex::results
