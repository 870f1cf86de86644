#include "entry/ui/garnet_context_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "entry/ui/pairing_dialog.h"
#include "shell/ui/grid_view.h"
#include "shell/ui/qt_text.h"

namespace kolbex::entry {
namespace {

using thermometry::GarnetContext;
using thermometry::Position;

constexpr std::array<Position, 6> positions = {Position::none,   Position::rim,       Position::core,
                                               Position::matrix, Position::inclusion, Position::contact};
// The position box's entry of rows whose positions differ: each keeps its own.
constexpr int differing_position = -1;

const QString differs = QStringLiteral("(differs)");

// Whether every context holds the same value of a field.
template <class Equal>
bool all_same(const std::vector<GarnetContext>& contexts, Equal equal) {
  return std::all_of(contexts.begin(), contexts.end(),
                     [&](const GarnetContext& c) { return equal(c, contexts.front()); });
}

// A text field: the rows' common value, or blank and "(differs)". `empty` is what a blank field means.
QLineEdit* text_field(const char* name, bool same, const std::string& value, const QString& empty,
                      bool& edited, QWidget* parent) {
  auto* edit = new QLineEdit(same ? shell::qt_text(value) : QString(), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setPlaceholderText(same ? empty : differs);
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, empty, &edited] {
    edited = true;
    edit->setPlaceholderText(empty);
  });
  return edit;
}

std::string trimmed(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }

}  // namespace

GarnetContextDialog::GarnetContextDialog(std::vector<GarnetContext> contexts, int rows, QWidget* parent)
    : QDialog(parent), contexts_(std::move(contexts)) {
  setWindowTitle(QStringLiteral("Sample, Position and Pressure of %1 %2")
                     .arg(rows)
                     .arg(rows == 1 ? QStringLiteral("Row") : QStringLiteral("Rows")));
  auto* layout = new QVBoxLayout(this);
  auto* intro =
      new QLabel(QStringLiteral("Values the analysis table has no column for, used to pair garnets with "
                                "partner analyses. A field marked %1 keeps each row's own value unless "
                                "you change it.")
                     .arg(differs),
                 this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  auto* form = new QFormLayout;
  const GarnetContext first = contexts_.empty() ? GarnetContext{} : contexts_.front();

  sample_edit_ =
      text_field("sampleEdit", all_same(contexts_, [](auto& a, auto& b) { return a.sample == b.sample; }),
                 first.sample, QStringLiteral("(from its Sample No)"), sample_edited_, this);
  form->addRow(QStringLiteral("Rock sample:"), sample_edit_);

  position_box_ = new QComboBox(this);
  position_box_->setObjectName(QStringLiteral("positionBox"));
  const bool same_position = all_same(contexts_, [](auto& a, auto& b) { return a.position == b.position; });
  if (!same_position) position_box_->addItem(differs, differing_position);
  for (const Position p : positions)
    position_box_->addItem(shell::qt_text(thermometry::position_name(p)), static_cast<int>(p));
  position_box_->setCurrentIndex(same_position ? position_box_->findData(static_cast<int>(first.position))
                                               : 0);
  position_box_->setToolTip(QStringLiteral(
      "A garnet rim pairs with matrix, rim or contact partners, a garnet core with inclusions"));
  form->addRow(QStringLiteral("Position:"), position_box_);

  pair_key_edit_ = text_field("pairKeyEdit",
                              all_same(contexts_, [](auto& a, auto& b) { return a.pair_key == b.pair_key; }),
                              first.pair_key, QStringLiteral("(none)"), pair_key_edited_, this);
  pair_key_edit_->setToolTip(QStringLiteral("Pairs the analysis with the partner analyses of the same key"));
  form->addRow(QStringLiteral("Pair key:"), pair_key_edit_);

  // Two missing pressures are the same.
  const bool same_pressure = all_same(
      contexts_, [](auto& a, auto& b) { return a.P == b.P || (std::isnan(a.P) && std::isnan(b.P)); });
  pressure_edit_ = text_field("pressureEdit", same_pressure, pressure_text(first.P).toStdString(),
                              QStringLiteral("(none)"), pressure_edited_, this);
  pressure_edit_->setToolTip(QStringLiteral(
      "The pressure of this analysis's pairs whose partner row gives none; blank: the pressure "
      "of Pair with Garnets"));
  form->addRow(QStringLiteral("Pressure (kbar):"), pressure_edit_);
  pressure_message_ = new QLabel(this);
  pressure_message_->setObjectName(QStringLiteral("pressureMessage"));
  pressure_message_->setWordWrap(true);
  QPalette warning = pressure_message_->palette();
  warning.setColor(QPalette::WindowText, QColor(170, 0, 0));
  pressure_message_->setPalette(warning);
  pressure_message_->setVisible(false);
  form->addRow(pressure_message_);
  layout->addLayout(form);

  auto* blanks =
      new QLabel(QStringLiteral("A blank rock sample is taken from the Sample No; a blank pressure, from "
                                "the partner row or from Pair with Garnets."),
                 this);
  blanks->setWordWrap(true);
  layout->addWidget(blanks);
  layout->addStretch(1);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons_->setObjectName(QStringLiteral("buttons"));
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons_);
  connect(pressure_edit_, &QLineEdit::textChanged, this, [this] { checkPressure(); });
  checkPressure();
  shell::fit_to_screen(*this, QSize(460, 260));
}

void GarnetContextDialog::checkPressure() {
  const QString refusal = typed_pressure(pressure_edit_->text()).refusal;
  pressure_message_->setText(refusal);
  pressure_message_->setVisible(!refusal.isEmpty());
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(refusal.isEmpty());
}

bool GarnetContextDialog::canAccept() const { return buttons_->button(QDialogButtonBox::Ok)->isEnabled(); }

std::vector<GarnetContext> GarnetContextDialog::contexts() const {
  std::vector<GarnetContext> out = contexts_;
  const int position = position_box_->currentData().toInt();
  const TypedPressure pressure = typed_pressure(pressure_edit_->text());
  for (GarnetContext& c : out) {
    if (sample_edited_) c.sample = trimmed(sample_edit_);
    if (position != differing_position) c.position = static_cast<Position>(position);
    if (pair_key_edited_) c.pair_key = trimmed(pair_key_edit_);
    if (pressure_edited_ && pressure.refusal.isEmpty()) c.P = pressure.P;
  }
  return out;
}

}  // namespace kolbex::entry
