#include "entry/ui/pairing_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "engine/cell_value.h"
#include "shell/number_format.h"
#include "shell/ui/grid_view.h"
#include "shell/ui/qt_text.h"

namespace kolbex::entry {
namespace {

// A blank among the separators would be invisible in their line edit, so it is shown as this sign.
constexpr QChar shown_blank = QChar(0x2423);  // ␣ OPEN BOX

QString shown_separators(const std::string& separators) {
  QString text = QString::fromStdString(separators);
  text.replace(QLatin1Char(' '), shown_blank);
  return text;
}

std::string separators_of(QString text) {
  text.replace(shown_blank, QLatin1Char(' '));
  return text.toStdString();
}

QString counted(std::size_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QLabel* warning_label(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  QPalette warning = label->palette();
  warning.setColor(QPalette::WindowText, QColor(170, 0, 0));
  label->setPalette(warning);
  label->setVisible(false);
  return label;
}

// The columns of the samples table; the partner columns in the order of thermometry::PartnerMineral.
enum SampleColumn { sample_column, garnets_column, biotite_column, paired_column = biotite_column + 3 };

}  // namespace

TypedPressure typed_pressure(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  const std::string utf8 = trimmed.toStdString();
  if (engine::cell_reading(utf8) != engine::CellReading::plain) {
    QString point = trimmed;
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    if (point != trimmed && engine::cell_reading(point.toStdString()) == engine::CellReading::plain)
      return {thermometry::no_pressure,
              QStringLiteral("Write the pressure with a decimal point: %1, not %2.").arg(point, trimmed)};
    return {thermometry::no_pressure, QStringLiteral("The pressure \"%1\" is not a number.").arg(trimmed)};
  }
  const double P = engine::cell_value(utf8);
  if (!(P > 0)) return {thermometry::no_pressure, QStringLiteral("The pressure must be above 0 kbar.")};
  return {P, QString()};
}

QString pressure_text(double P) {
  return std::isnan(P) ? QString() : QString::fromStdString(shell::general(P));
}

PairingDialog::PairingDialog(std::vector<results::PairingGarnet> garnets,
                             std::vector<thermometry::PartnerAnalysis> partners,
                             results::PairingOptions options, QWidget* parent)
    : QDialog(parent),
      garnets_(std::move(garnets)),
      partners_(std::move(partners)),
      options_(std::move(options)) {
  setWindowTitle(QStringLiteral("Pair with Garnets"));
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(
      QStringLiteral(
          "Each garnet analysis takes, of each partner mineral, the analyses of its pair key; without "
          "one, those of its sample at a matching position (garnet rim: matrix, rim or contact; garnet "
          "core: inclusion); else every analysis of its sample. A pair never joins two samples."),
      this);
  intro->setWordWrap(true);
  layout->addWidget(intro);

  // The rule of the sample. Editing the characters or their number chooses that rule.
  auto* rule_box = new QGroupBox(QStringLiteral("Rock sample"), this);
  auto* rule_layout = new QGridLayout(rule_box);
  auto* rule_intro = new QLabel(
      QStringLiteral(
          "An analysis given no rock sample takes it from its Sample No (a partner analysis from its "
          "label):"),
      rule_box);
  rule_intro->setWordWrap(true);
  rule_layout->addWidget(rule_intro, 0, 0, 1, 3);
  rule_group_ = new QButtonGroup(this);
  separators_button_ = new QRadioButton(QStringLiteral("up to the first of these characters:"), rule_box);
  separators_button_->setObjectName(QStringLiteral("separatorsButton"));
  separators_edit_ = new QLineEdit(rule_box);
  separators_edit_->setObjectName(QStringLiteral("separatorsEdit"));
  // Single-byte characters only: the separators are matched byte by byte.
  separators_edit_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[\\x{21}-\\x{7E} \\x{2423}]*")), separators_edit_));
  separators_edit_->setMaximumWidth(separators_edit_->fontMetrics().averageCharWidth() * 12);
  separators_edit_->setToolTip(QStringLiteral("Each character ends the sample; \u2423 is a blank"));
  rule_layout->addWidget(separators_button_, 1, 0);
  rule_layout->addWidget(separators_edit_, 1, 1);
  rule_layout->addWidget(new QLabel(QStringLiteral("(\u2423 is a blank)"), rule_box), 1, 2);
  prefix_button_ = new QRadioButton(QStringLiteral("the first"), rule_box);
  prefix_button_->setObjectName(QStringLiteral("prefixButton"));
  prefix_spin_ = new QSpinBox(rule_box);
  prefix_spin_->setObjectName(QStringLiteral("prefixSpin"));
  prefix_spin_->setRange(1, 99);
  rule_layout->addWidget(prefix_button_, 2, 0);
  rule_layout->addWidget(prefix_spin_, 2, 1);
  rule_layout->addWidget(new QLabel(QStringLiteral("characters"), rule_box), 2, 2);
  whole_button_ = new QRadioButton(QStringLiteral("the whole Sample No"), rule_box);
  whole_button_->setObjectName(QStringLiteral("wholeButton"));
  rule_layout->addWidget(whole_button_, 3, 0, 1, 3);
  rule_said_ = new QLabel(rule_box);
  rule_said_->setObjectName(QStringLiteral("ruleSaid"));
  rule_said_->setWordWrap(true);
  rule_layout->addWidget(rule_said_, 4, 0, 1, 3);
  rule_layout->setColumnStretch(2, 1);
  for (QRadioButton* button : {separators_button_, prefix_button_, whole_button_})
    rule_group_->addButton(button);
  const thermometry::SampleRule& rule = options_.rule;
  separators_edit_->setText(shown_separators(rule.separators));
  prefix_spin_->setValue(rule.prefix > 0 ? static_cast<int>(std::min<std::size_t>(rule.prefix, 99)) : 7);
  if (rule.whole || (rule.prefix == 0 && rule.separators.empty()))
    whole_button_->setChecked(true);
  else if (rule.prefix > 0)
    prefix_button_->setChecked(true);
  else
    separators_button_->setChecked(true);
  layout->addWidget(rule_box);

  auto* form = new QFormLayout;
  auto* pressure_row = new QHBoxLayout;
  pressure_edit_ = new QLineEdit(pressure_text(options_.pressure), this);
  pressure_edit_->setObjectName(QStringLiteral("pressureEdit"));
  pressure_edit_->setPlaceholderText(QStringLiteral("none"));
  pressure_edit_->setMaximumWidth(pressure_edit_->fontMetrics().averageCharWidth() * 12);
  pressure_edit_->setToolTip(
      QStringLiteral("For pairs whose partner row and garnet row give no pressure; empty: such pairs give no "
                     "temperatures"));
  pressure_row->addWidget(pressure_edit_);
  pressure_row->addWidget(new QLabel(QStringLiteral("kbar"), this));
  pressure_row->addStretch(1);
  form->addRow(QStringLiteral("Pressure of pairs without their own:"), pressure_row);
  pressure_message_ = warning_label(this);
  pressure_message_->setObjectName(QStringLiteral("pressureMessage"));
  form->addRow(pressure_message_);
  layout->addLayout(form);
  all_ferrous_ = new QCheckBox(
      QStringLiteral(
          "Pyroxenes without Fe2O3: all Fe as Fe2+ (instead of Fe3+ by charge balance, Droop 1987)"),
      this);
  all_ferrous_->setObjectName(QStringLiteral("allFerrousCheck"));
  all_ferrous_->setChecked(options_.iron == thermometry::PyroxeneIron::all_ferrous);
  layout->addWidget(all_ferrous_);

  auto* preview = new QGroupBox(QStringLiteral("Preview"), this);
  auto* preview_layout = new QVBoxLayout(preview);
  samples_ = new QTableWidget(0, paired_column + 1, preview);
  samples_->setObjectName(QStringLiteral("samplesTable"));
  samples_->setHorizontalHeaderLabels({QStringLiteral("Sample"), QStringLiteral("Garnets"),
                                       QStringLiteral("Bt"), QStringLiteral("Cpx"), QStringLiteral("Opx"),
                                       QStringLiteral("Paired")});
  const std::array<const char*, paired_column + 1> tips = {
      "The rock sample",
      "Garnet analyses of the sample",
      "Biotite analyses of the sample that can serve",
      "Clinopyroxene analyses of the sample that can serve",
      "Orthopyroxene analyses of the sample that can serve",
      "Garnet analyses of the sample paired with at least one partner analysis"};
  for (int c = 0; c <= paired_column; ++c)
    samples_->horizontalHeaderItem(c)->setToolTip(QString::fromLatin1(tips[static_cast<std::size_t>(c)]));
  samples_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  samples_->setSelectionMode(QAbstractItemView::NoSelection);
  samples_->verticalHeader()->setVisible(false);
  samples_->verticalHeader()->setDefaultSectionSize(samples_->fontMetrics().height() + 6);
  samples_->horizontalHeader()->setSectionResizeMode(sample_column, QHeaderView::Stretch);
  for (int c = garnets_column; c <= paired_column; ++c)
    samples_->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
  preview_layout->addWidget(samples_, 3);
  pairing_said_ = new QLabel(preview);
  pairing_said_->setObjectName(QStringLiteral("pairingSaid"));
  pairing_said_->setWordWrap(true);
  preview_layout->addWidget(pairing_said_);
  pressure_said_ = new QLabel(preview);
  pressure_said_->setObjectName(QStringLiteral("pressureSaid"));
  pressure_said_->setWordWrap(true);
  preview_layout->addWidget(pressure_said_);
  notes_heading_ = new QLabel(preview);
  notes_heading_->setObjectName(QStringLiteral("notesHeading"));
  preview_layout->addWidget(notes_heading_);
  notes_ = new QListWidget(preview);
  notes_->setObjectName(QStringLiteral("notesList"));
  notes_->setWordWrap(true);
  preview_layout->addWidget(notes_, 2);
  layout->addWidget(preview, 1);

  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->setObjectName(QStringLiteral("buttons"));
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons_);

  connect(separators_edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (text.contains(QLatin1Char(' '))) {
      const int cursor = separators_edit_->cursorPosition();
      separators_edit_->setText(QString(text).replace(QLatin1Char(' '), shown_blank));
      separators_edit_->setCursorPosition(cursor);
    }
    separators_button_->setChecked(true);
    refresh();
  });
  connect(prefix_spin_, &QSpinBox::valueChanged, this, [this] {
    prefix_button_->setChecked(true);
    refresh();
  });
  connect(rule_group_, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
    if (on) refresh();
  });
  connect(pressure_edit_, &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(all_ferrous_, &QCheckBox::toggled, this, [this] { refresh(); });
  refresh();
  shell::fit_to_screen(*this, QSize(660, 640));
}

thermometry::SampleRule PairingDialog::rule() const {
  thermometry::SampleRule rule;
  rule.separators = separators_of(separators_edit_->text());
  rule.whole = whole_button_->isChecked();
  rule.prefix = prefix_button_->isChecked() ? static_cast<std::size_t>(prefix_spin_->value()) : 0;
  return rule;
}

results::PairingOptions PairingDialog::options() const {
  results::PairingOptions options;
  options.rule = rule();
  options.pressure = typed_pressure(pressure_edit_->text()).P;
  options.iron = all_ferrous_->isChecked() ? thermometry::PyroxeneIron::all_ferrous
                                           : thermometry::PyroxeneIron::charge_balance;
  return options;
}

bool PairingDialog::canAccept() const { return buttons_->button(QDialogButtonBox::Ok)->isEnabled(); }

void PairingDialog::refresh() {
  const TypedPressure pressure = typed_pressure(pressure_edit_->text());
  pressure_message_->setText(pressure.refusal);
  pressure_message_->setVisible(!pressure.refusal.isEmpty());
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(pressure.refusal.isEmpty());
  rule_said_->setText(QStringLiteral("Rock sample: ") + shell::qt_text(thermometry::describe(rule())) +
                      QLatin1Char('.'));

  const results::Pairing pairing = results::pair_analyses(garnets_, partners_, options());
  showSamples(pairing);
  QString line = shell::qt_text(results::pairing_line(pairing));
  if (!line.isEmpty()) line[0] = line[0].toUpper();
  pairing_said_->setText(line + QLatin1Char('.'));

  // Where the pairs' pressures come from; a pair without one gives no temperatures.
  std::size_t own = 0, run = 0, none = 0;
  for (const results::Pair& pair : pairing.pairs) {
    switch (pair.source) {
      case results::PressureSource::partner:
      case results::PressureSource::garnet: ++own; break;
      case results::PressureSource::run: ++run; break;
      case results::PressureSource::none: ++none; break;
    }
  }
  QStringList parts;
  if (own > 0) parts << QStringLiteral("%1 with their own pressure").arg(own);
  if (run > 0) parts << QStringLiteral("%1 with the pressure above").arg(run);
  if (none > 0) parts << QStringLiteral("%1 without a pressure (no temperatures)").arg(none);
  pressure_said_->setText(
      pairing.pairs.empty() ? QString()
                            : QStringLiteral("Of %1: ").arg(counted(pairing.pairs.size(), "pair", "pairs")) +
                                  parts.join(QStringLiteral(", ")) + QLatin1Char('.'));
  pressure_said_->setVisible(!pairing.pairs.empty());

  notes_->clear();
  for (const std::string& note : pairing.notes) notes_->addItem(shell::qt_text(note));
  notes_heading_->setText(pairing.notes.empty() ? QStringLiteral("Nothing left out.")
                                                : QStringLiteral("Left out (%1):").arg(pairing.notes.size()));
}

// Each sample the pairing found, in the order of its name: its garnets, its partner analyses that can serve
// by mineral, and its garnets that found a partner.
void PairingDialog::showSamples(const results::Pairing& pairing) {
  struct Counts {
    int garnets = 0;
    std::array<int, 3> partners{};
    int paired = 0;
  };
  std::map<std::string, Counts> samples;
  for (std::size_t g = 0; g < pairing.garnet_samples.size(); ++g) {
    Counts& c = samples[pairing.garnet_samples[g]];
    ++c.garnets;
    if (pairing.pairs_end(g) > pairing.pairs_begin(g)) ++c.paired;
  }
  for (std::size_t p = 0; p < pairing.partner_samples.size(); ++p) {
    Counts& c = samples[pairing.partner_samples[p]];
    const thermometry::RecalculatedPartner& partner = pairing.partners[p];
    if (partner.usable() && partner.mineral) ++c.partners[static_cast<std::size_t>(*partner.mineral)];
  }
  samples_->setRowCount(static_cast<int>(samples.size()));
  const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
  int row = 0;
  for (const auto& [name, c] : samples) {
    auto* sample = new QTableWidgetItem(name.empty() ? QStringLiteral("(no name)") : shell::qt_text(name));
    if (name.empty()) sample->setForeground(grey);
    sample->setToolTip(sample->text());
    samples_->setItem(row, sample_column, sample);
    const auto number = [&](int column, int n) {
      auto* item = new QTableWidgetItem(QString::number(n));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      samples_->setItem(row, column, item);
    };
    number(garnets_column, c.garnets);
    for (int m = 0; m < 3; ++m) number(biotite_column + m, c.partners[static_cast<std::size_t>(m)]);
    number(paired_column, c.paired);
    ++row;
  }
}

}  // namespace kolbex::entry
