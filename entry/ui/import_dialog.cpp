#include "entry/ui/import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

#include "entry/delimited_text.h"
#include "entry/workbook_import.h"
#include "shell/ui/grid_view.h"
#include "shell/ui/qt_text.h"

namespace kolbex::entry {
namespace {

constexpr int preview_rows = 8;
// The widest a preview column opens, in average characters of its font: a column of long notes or paths
// must not push the analyses out of sight (its cells show the whole text as tooltip).
constexpr int widest_column = 24;

// Analyses `from` to `to`, counted from 1: "301–386", or "386" alone.
QString span(std::size_t from, std::size_t to) {
  return from == to ? QString::number(from) : QStringLiteral("%1\u2013%2").arg(from).arg(to);
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList& parts) {
  if (parts.size() < 2) return parts.join(QString());
  return parts.mid(0, parts.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + parts.back();
}

QString counted(std::size_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

// The import names a place in the file "row 46, MnO: -0.03" (the file's rows counted from 1, the heading
// row among them); the preview numbers analyses, so the list says whose row it is.
QString file_row(const std::string& line) {
  const QString text = QString::fromStdString(line);
  return text.startsWith(QLatin1String("row ")) ? QStringLiteral("file ") + text : text;
}

// A row of the file in one line: its fields that hold anything, as the import lists a skipped row.
std::string joined(const Fields& fields) {
  std::string line;
  for (const std::string& field : fields) {
    const auto first = field.find_first_not_of(" \t"), last = field.find_last_not_of(" \t");
    if (first == std::string::npos) continue;
    if (!line.empty()) line += " | ";
    line += field.substr(first, last - first + 1);
  }
  return line;
}

}  // namespace

ImportDialog::ImportDialog(const FieldRows& rows, ImportPlan plan, const QString& file_name, QWidget* parent,
                           std::size_t room)
    : QDialog(parent), rows_(rows), plan_(std::move(plan)), room_(std::max<std::size_t>(room, 1)) {
  setWindowTitle(QStringLiteral("Import Analyses - ") + file_name);
  auto* layout = new QVBoxLayout(this);
  auto* where = new QLabel(QStringLiteral("Where each column of %1 goes:").arg(file_name), this);
  where->setWordWrap(true);
  layout->addWidget(where);
  preview_ = new QTableWidget(preview_rows + 1, static_cast<int>(plan_.columns.size()), this);
  QStringList headings;
  for (const SourceColumn& c : plan_.columns) headings << QString::fromStdString(c.heading);
  preview_->setHorizontalHeaderLabels(headings);
  preview_->setVerticalHeaderItem(0, new QTableWidgetItem(QStringLiteral("to")));
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // What the analysis table has no column for, used for pairing, as negative choices of the boxes.
  struct RoleChoice {
    ColumnRole role;
    const char* text;
  };
  static constexpr RoleChoice roles[] = {
      {ColumnRole::mineral, "mineral (for pairing)"},
      {ColumnRole::rock_sample, "rock sample (for pairing)"},
      {ColumnRole::position, "position (for pairing)"},
      {ColumnRole::pair_key, "pair key (for pairing)"},
      {ColumnRole::pressure, "pressure, kbar (for pairing)"},
      {ColumnRole::partner_oxide, "a partner's oxide (for pairing)"},
      {ColumnRole::traverse, "traverse (for profiles)"},
      {ColumnRole::distance, "distance along the traverse (for profiles)"},
      {ColumnRole::x_coordinate, "stage X (for profiles)"},
      {ColumnRole::y_coordinate, "stage Y (for profiles)"},
      {ColumnRole::sigma, ""},  // offered only to a column recognised as one, by what it is the sigma of
  };
  for (std::size_t i = 0; i < plan_.columns.size(); ++i) {
    auto* box = new QComboBox(preview_);
    box->addItem(QStringLiteral("ignore"), 0);
    for (int c = 1; c < engine::analysis_column_count; ++c) {
      const std::string_view heading = engine::analysis_headings[static_cast<std::size_t>(c)];
      if (heading.empty()) continue;  // a spacer: nothing goes there
      box->addItem(QStringLiteral("%1  %2").arg(c).arg(shell::qt_text(heading)), c);
    }
    const SourceColumn& column = plan_.columns[i];
    int current = column.target;
    for (std::size_t k = 0; k < std::size(roles); ++k) {
      // A partner's oxide only where the heading names one.
      if (roles[k].role == ColumnRole::partner_oxide && column.partner_oxide < 0) continue;
      if (roles[k].role == ColumnRole::sigma && column.role != ColumnRole::sigma) continue;
      const int data = -1 - static_cast<int>(k);
      // A recognised column's own words, with its unit ("1 sigma of SiO2, wt%", "stage X, mm as um").
      QString text = column.role == roles[k].role && !role_text(column).empty()
                         ? QString::fromStdString(role_text(column))
                         : QString::fromLatin1(roles[k].text);
      if (roles[k].role == ColumnRole::partner_oxide || !column.mineral.empty())
        if (!column.mineral.empty()) text += QStringLiteral(": ") + QString::fromStdString(column.mineral);
      box->addItem(text, data);
      if (column.role == roles[k].role) current = data;
    }
    box->setCurrentIndex(std::max(0, box->findData(current)));
    connect(box, &QComboBox::currentIndexChanged, this, [this, i, box] {
      const int data = box->currentData().toInt();
      if (data < 0)
        set_column_role(plan_, i, roles[static_cast<std::size_t>(-1 - data)].role);
      else
        place_column(plan_, i, data);
      refresh();
    });
    preview_->setCellWidget(0, static_cast<int>(i), box);
    boxes_.push_back(box);
  }
  layout->addWidget(preview_, 3);

  // Shown only while the file holds more analyses than the table.
  room_panel_ = new QWidget(this);
  auto* room_layout = new QVBoxLayout(room_panel_);
  room_layout->setContentsMargins(0, 0, 0, 0);
  room_label_ = new QLabel(room_panel_);
  room_label_->setWordWrap(true);
  QFont warning = room_label_->font();
  warning.setBold(true);
  room_label_->setFont(warning);
  room_layout->addWidget(room_label_);
  auto* choice = new QHBoxLayout;
  auto* from = new QLabel(QStringLiteral("Place from analysis"), room_panel_);
  choice->addWidget(from);
  first_box_ = new QSpinBox(room_panel_);
  first_box_->setMinimum(1);
  // One step is one table: 1, 301, 601 ... places the file as consecutive data sets.
  first_box_->setSingleStep(static_cast<int>(std::min<std::size_t>(room_, 1'000'000)));
  first_box_->setToolTip(
      QStringLiteral("The first analysis of the file to place in row 1; the arrows step by %1, one table")
          .arg(room_));
  from->setBuddy(first_box_);
  choice->addWidget(first_box_);
  range_label_ = new QLabel(room_panel_);
  range_label_->setWordWrap(true);
  choice->addWidget(range_label_, 1);
  room_layout->addLayout(choice);
  connect(first_box_, &QSpinBox::valueChanged, this, [this] {
    showRoom();
    showAnalyses();
  });
  layout->addWidget(room_panel_);

  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  layout->addWidget(summary_);
  reading_ = new QLabel(this);
  reading_->setWordWrap(true);
  reading_->setVisible(false);
  layout->addWidget(reading_);
  keep_negatives_ = new QCheckBox(QStringLiteral("Keep negative values (below detection) as they are"), this);
  connect(keep_negatives_, &QCheckBox::toggled, this, [this] { refresh(); });
  layout->addWidget(keep_negatives_);
  details_button_ = new QToolButton(this);
  details_button_->setCheckable(true);
  details_button_->setAutoRaise(true);
  details_button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  details_button_->setArrowType(Qt::RightArrow);
  connect(details_button_, &QToolButton::toggled, this, [this](bool open) {
    details_button_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    details_->setVisible(open);
  });
  layout->addWidget(details_button_);
  details_ = new QListWidget(this);
  details_->setVisible(false);
  layout->addWidget(details_, 2);
  buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons_);
  refresh();
  preview_->resizeColumnsToContents();
  const int widest = preview_->fontMetrics().averageCharWidth() * widest_column;
  for (int c = 0; c < preview_->columnCount(); ++c)
    if (preview_->columnWidth(c) > widest) preview_->setColumnWidth(c, widest);
  shell::fit_to_screen(*this, QSize(900, 480));
}

void ImportDialog::setReading(const QString& how) {
  QString text = how.trimmed();
  if (!text.isEmpty()) {
    text[0] = text[0].toUpper();
    if (!text.endsWith(u'.')) text += u'.';
  }
  reading_->setText(text);
  reading_->setVisible(!text.isEmpty());
}

QString ImportDialog::reading() const { return reading_->text(); }

bool ImportDialog::keepNegatives() const { return keep_negatives_->isChecked(); }
QString ImportDialog::summary() const { return summary_->text(); }
bool ImportDialog::canAccept() const { return buttons_->button(QDialogButtonBox::Ok)->isEnabled(); }
QString ImportDialog::roomText() const { return room_label_->text(); }
QString ImportDialog::rangeText() const { return range_label_->text(); }

std::size_t ImportDialog::firstAnalysis() const {
  const std::size_t count = placed_.rows.size();
  if (count <= room_) return 0;
  return std::min(static_cast<std::size_t>(std::max(first_box_->value(), 1) - 1), count - 1);
}

void ImportDialog::refresh() {
  placed_ = import_analyses(rows_, plan_, keepNegatives());
  const bool ok = plan_.refusal.empty();
  summary_->setText(ok ? QString::fromStdString(import_summary(plan_, placed_).front())
                       : QString::fromStdString(plan_.refusal));
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(ok && !placed_.rows.empty());
  showRoom();
  showAnalyses();
  showDetails();
}

// The line on the room and the range the chosen first analysis places, with what is left out.
void ImportDialog::showRoom() {
  const std::size_t count = placed_.rows.size();
  room_panel_->setVisible(count > room_);
  if (count <= room_) return;
  {
    const QSignalBlocker quiet(first_box_);
    first_box_->setMaximum(static_cast<int>(std::min<std::size_t>(count, 1'000'000'000)));
  }
  room_label_->setText(QStringLiteral("%1 analyses: the table holds %2.").arg(count).arg(room_));
  const std::size_t first = firstAnalysis();
  const std::size_t end = std::min(count, first + room_);
  QString text = QStringLiteral("(analyses %1).").arg(span(first + 1, end));
  QStringList left;
  if (first > 0) left << span(1, first);
  if (end < count) left << span(end + 1, count);
  text += QStringLiteral(" Left out: ") + listed(left);
  if (first == 0)
    text += QStringLiteral("; import the file again from analysis %1 to place them.").arg(end + 1);
  else
    text += QLatin1Char('.');
  range_label_->setText(text);
}

// The first analyses that are placed, as they will be placed; an ignored column shows what the file holds
// there, greyed.
void ImportDialog::showAnalyses() {
  const std::size_t first = firstAnalysis();
  const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
  for (int r = 0; r < preview_rows; ++r) {
    const std::size_t a = first + static_cast<std::size_t>(r);
    const bool shown = a < placed_.rows.size();
    auto* label = new QTableWidgetItem(shown ? QString::number(a + 1) : QString());
    if (shown)
      label->setToolTip(QStringLiteral("Analysis %1, row %2 of the file: row %3 of the table")
                            .arg(a + 1)
                            .arg(placed_.source_rows[a] + 1)
                            .arg(r + 1));
    preview_->setVerticalHeaderItem(r + 1, label);
    for (std::size_t i = 0; i < plan_.columns.size(); ++i) {
      const int target = plan_.columns[i].target;
      auto* item = new QTableWidgetItem;
      if (shown && target > 0) {
        item->setText(QString::fromStdString(placed_.rows[a][static_cast<std::size_t>(target)]));
        item->setToolTip(item->text());
      } else if (shown) {
        const Fields& fields = rows_[placed_.source_rows[a]];
        if (i < fields.size()) item->setText(QString::fromStdString(fields[i]).trimmed());
        // A column the table has no place for may still serve the pairing; only an ignored one is greyed.
        const bool used = plan_.columns[i].role != ColumnRole::ignored;
        if (!used) item->setForeground(grey);
        const QString said = used ? QStringLiteral("Used for pairing, kept beside the table")
                                  : QStringLiteral("Ignored: not placed");
        item->setToolTip(item->text().isEmpty() ? said : item->text() + u'\n' + said);
      }
      preview_->setItem(r + 1, static_cast<int>(i), item);
    }
  }
}

// The values set to 0 named one by one (the negatives and the markers below detection, as the import names
// them), then the values kept as text and the rows refused; under a button that says how many.
void ImportDialog::showDetails() {
  details_->clear();
  QStringList parts;
  const auto group = [this](const QString& heading, const std::vector<std::string>& lines, int unnamed,
                            const char* more) {
    if (lines.empty() && unnamed == 0) return;
    auto* head = new QListWidgetItem(heading, details_);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    head->setFlags(Qt::ItemIsEnabled);
    for (const std::string& line : lines) new QListWidgetItem(file_row(line), details_);
    if (unnamed > 0) new QListWidgetItem(QStringLiteral("and %1 more %2").arg(unnamed).arg(more), details_);
  };
  // The rows the summary counts as skipped above and directly below the headings, as the file has them.
  std::vector<std::string> above, units;
  for (std::size_t r = 0; r < plan_.heading_row && r < rows_.size(); ++r) {
    const std::string line = joined(rows_[r]);
    above.push_back("row " + std::to_string(r + 1) + ": " + (line.empty() ? "(empty)" : line));
  }
  for (const std::size_t r : plan_.units_rows)
    if (r < rows_.size()) units.push_back("row " + std::to_string(r + 1) + ": " + joined(rows_[r]));
  const auto negatives = static_cast<std::size_t>(placed_.negatives);
  const auto below = static_cast<std::size_t>(placed_.below_detection);
  group(QStringLiteral("Negative values set to 0 (%1)").arg(negatives), placed_.negative,
        placed_.negatives - static_cast<int>(placed_.negative.size()), "negative values");
  group(QStringLiteral("Values below detection set to 0 (%1)").arg(below), placed_.below,
        placed_.below_detection - static_cast<int>(placed_.below.size()), "values below detection");
  group(QStringLiteral("Values kept as text (%1)").arg(placed_.texts.size()), placed_.texts, 0, "");
  group(QStringLiteral("Rows refused (%1)").arg(placed_.refused.size()), placed_.refused, 0, "");
  group(QStringLiteral("Rows above the headings skipped (%1)").arg(above.size()), above, 0, "");
  group(QStringLiteral("Units rows skipped (%1)").arg(units.size()), units, 0, "");
  if (negatives + below > 0)
    parts << counted(negatives + below, "value", "values") + QStringLiteral(" set to 0");
  if (!placed_.texts.empty())
    parts << counted(placed_.texts.size(), "value", "values") + QStringLiteral(" kept as text");
  if (!placed_.refused.empty())
    parts << counted(placed_.refused.size(), "row", "rows") + QStringLiteral(" refused");
  if (!above.empty() || !units.empty())
    parts << counted(above.size() + units.size(), "row", "rows") + QStringLiteral(" skipped");
  details_button_->setText(QStringLiteral("List ") + listed(parts));
  details_button_->setVisible(!parts.isEmpty());
  details_->setVisible(!parts.isEmpty() && details_button_->isChecked());
}

}  // namespace kolbex::entry
