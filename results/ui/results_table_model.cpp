#include "results/ui/results_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include "results/pairs.h"
#include "results/results_columns.h"
#include "results/ui/range_style.h"
#include "shell/ui/grid_view.h"
#include "thermometry/calibration_ranges.h"

namespace kolbex::results {
namespace {

using R = engine::AnalysisRecord;

struct PartnerHeading {
  double R::*field;
  const char* tip;
};

// Biotite in atoms per formula unit on the anhydrous basis of 11 oxygens, the pyroxenes on 6 oxygens; the
// pressures of the pairs in kbar.
constexpr PartnerHeading partner_headings[] = {
    {&R::PGrtBt, "Garnet\u2013biotite pair: pressure, kbar"},
    {&R::BtAlVI, "Biotite: octahedral Al, Al(VI), atoms per formula unit (apfu) on 11 oxygens"},
    {&R::BtTi, "Biotite: Ti, atoms per formula unit (apfu) on 11 oxygens"},
    {&R::BtFe2, "Biotite: Fe2+, atoms per formula unit (apfu) on 11 oxygens"},
    {&R::BtMg, "Biotite: Mg, atoms per formula unit (apfu) on 11 oxygens"},
    {&R::PGrtCpx, "Garnet\u2013clinopyroxene pair: pressure, kbar"},
    {&R::CpxAlTot, "Clinopyroxene: total Al, Al(total), atoms per formula unit (apfu) on 6 oxygens"},
    {&R::CpxFeTot, "Clinopyroxene: total Fe (Fe2+ and Fe3+), atoms per formula unit (apfu) on 6 oxygens"},
    {&R::CpxFe2, "Clinopyroxene: Fe2+, atoms per formula unit (apfu) on 6 oxygens"},
    {&R::CpxMg, "Clinopyroxene: Mg, atoms per formula unit (apfu) on 6 oxygens"},
    {&R::PGrtOpx, "Garnet\u2013orthopyroxene pair: pressure, kbar"},
    {&R::OpxAlTot, "Orthopyroxene: total Al, Al(total), atoms per formula unit (apfu) on 6 oxygens"},
    {&R::OpxFe2, "Orthopyroxene: Fe2+, atoms per formula unit (apfu) on 6 oxygens"},
    {&R::OpxMg, "Orthopyroxene: Mg, atoms per formula unit (apfu) on 6 oxygens"},
};

// The results columns that repeat a partner input, with its field.
struct PartnerColumn {
  int column;
  double R::*field;
};
constexpr PartnerColumn partner_columns[] = {
    {142, &R::PGrtBt},  {143, &R::BtAlVI},   {144, &R::BtTi},     {145, &R::BtFe2},  {146, &R::BtMg},
    {158, &R::PGrtCpx}, {159, &R::CpxAlTot}, {160, &R::CpxFeTot}, {161, &R::CpxFe2}, {162, &R::CpxMg},
    {174, &R::PGrtOpx}, {175, &R::OpxAlTot}, {176, &R::OpxFe2},   {177, &R::OpxMg},
};

// A partner input's meaning; a thermometer code's publication and published range.
QString column_tip(int column) {
  for (const PartnerColumn& p : partner_columns)
    if (p.column == column) return partner_heading_tip(p.field);
  if (const auto t = temperature_column(column))
    if (const thermometry::CalibrationRange* range = thermometry::find_calibration_range(t->pair, t->code))
      return QString::fromUtf8(std::string(t->code) + ": " + thermometry::range_description(*range) + "\n" +
                               std::string(range->reference));
  return {};
}

}  // namespace

QString partner_heading_tip(double R::*field) {
  for (const PartnerHeading& h : partner_headings)
    if (h.field == field) return QString::fromUtf8(h.tip);
  return {};
}

ResultsTableModel::Mark ResultsTableModel::markAt(int row, int column) const {
  Mark mark;
  const CalculatedAnalysis* a = table_.calculated(row);
  if (!a) return mark;
  std::string tip;
  const auto add = [&tip](std::string_view note) {
    if (!tip.empty()) tip += '\n';
    tip += note;
  };
  for (const QualityFlag& flag : a->quality)
    if (flag.column == column) {
      mark.warning = true;
      add(flag.note);
    }
  for (const MarkedCell& cell : a->marked)
    if (cell.marker && entered_results_column(cell.column) == column) {
      mark.quiet = true;
      add("'" + cell.text + "' in the analysis table: a mark of no value, read as 0");
    }
  if (const auto t = temperature_column(column)) {
    const CalibrationFlags flags = temperature_flags(t->pair, a->result.exchange, a->input.partners);
    if (const auto& flag = flags[static_cast<std::size_t>(t->index)]) {
      mark.outside_range = flag->kind < thermometry::RangeFlagKind::inside;
      add(std::string(t->code) + ", " +
          thermometry::range_tooltip(calibration_range(t->pair, t->index), *flag));
    }
  }
  mark.tip = QString::fromStdString(tip);
  return mark;
}

ResultsTableModel::ResultsTableModel(ResultsTable& table, QObject* parent)
    : shell::TextGridModel(table, parent), table_(table) {}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1, column = index.column() + 1;
  switch (role) {
    case Qt::DisplayRole: return cellText(row, column);
    case Qt::TextAlignmentRole:
      // Headings as their column has them; data centred but in the separators.
      if (row == 1)
        return results_columns[static_cast<std::size_t>(column)].heading_alignment ==
                       engine::CellAlignment::right_top
                   ? QVariant(Qt::AlignRight | Qt::AlignTop)
                   : QVariant(Qt::AlignCenter);
      return results_columns[static_cast<std::size_t>(column)].format == Format::none
                 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                 : QVariant(Qt::AlignCenter);
    case Qt::ToolTipRole:
      if (row == 1) return column_tip(column);
      if (const Mark mark = markAt(row, column); !mark.tip.isEmpty()) return mark.tip;
      return {};
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
      if (row == 1) {
        if (const auto colour = results_heading_colour(column)) {
          const QColor background(colour->red, colour->green, colour->blue);
          return QBrush(role == Qt::BackgroundRole ? background : shell::readable_text_on(background));
        }
      } else if (const Mark mark = markAt(row, column); mark.warning) {
        return QBrush(role == Qt::BackgroundRole ? shell::warning_background()
                                                 : shell::readable_text_on(shell::warning_background()));
      } else if (mark.outside_range) {
        return QBrush(role == Qt::BackgroundRole ? outside_range_background()
                                                 : shell::readable_text_on(outside_range_background()));
      } else if (mark.quiet && role == Qt::ForegroundRole) {
        return QBrush(shell::quiet_text());
      }
      return {};
    case Qt::FontRole:
      if (row > 1 && markAt(row, column).outside_range) {
        QFont font;
        font.setItalic(true);
        return font;
      }
      return {};
    default: return {};
  }
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal) {
    if (role == Qt::DisplayRole) return cellText(0, section + 1);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    if (role == Qt::ToolTipRole) return column_tip(section + 1);
    return {};
  }
  if (role == Qt::DisplayRole) return cellText(section + 1, 0);
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  // The sample column carries what concerns the whole analysis (cations that could not be normalised).
  if (role == Qt::ToolTipRole || role == Qt::BackgroundRole)
    if (const Mark mark = markAt(section + 1, 0); mark.warning)
      return role == Qt::ToolTipRole ? QVariant(mark.tip) : QVariant(QBrush(shell::warning_background()));
  return {};
}

}  // namespace kolbex::results
