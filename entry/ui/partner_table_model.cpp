#include "entry/ui/partner_table_model.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <array>
#include <string>
#include <string_view>

#include "engine/cell_value.h"
#include "shell/number_format.h"
#include "shell/ui/grid_view.h"
#include "shell/ui/qt_text.h"

namespace kolbex::entry {
namespace {

using thermometry::RecalculatedPartner;

struct FormulaHeading {
  const char* heading;
  const char* tip;
};

// In the order of FormulaColumn. Biotite in atoms per formula unit on the anhydrous basis of 11 oxygens,
// the pyroxenes on 6 oxygens, as the thermometers take them.
constexpr std::array<FormulaHeading, formula_column_count> formula_headings = {{
    {"Mineral used",
     "The mineral the formula is calculated for: as given under Mineral, or found by its "
     "composition when none is given"},
    {"Fe3+ method",
     "How the ferric iron was obtained: from a measured Fe2O3, by charge balance to 4 cations "
     "(Droop 1987; pyroxenes), or all Fe as Fe2+"},
    {"Bt Al(VI)",
     "Biotite: octahedral Al, Al(VI) = Al \u2212 Al(IV) with Al(IV) = min(Al, max(0, 4 \u2212 Si)), "
     "atoms per formula unit (apfu) on 11 oxygens, anhydrous"},
    {"Bt Ti", "Biotite: Ti, atoms per formula unit (apfu) on 11 oxygens, anhydrous"},
    {"Bt Fe2+",
     "Biotite: Fe2+, atoms per formula unit (apfu) on 11 oxygens, anhydrous; all Fe unless Fe2O3 "
     "is given"},
    {"Bt Mg", "Biotite: Mg, atoms per formula unit (apfu) on 11 oxygens, anhydrous"},
    {"Px Al(tot)", "Pyroxene: total Al, Al(IV) + Al(VI), atoms per formula unit (apfu) on 6 oxygens"},
    {"Px Fe(tot)",
     "Pyroxene: total Fe, Fe2+ + Fe3+, atoms per formula unit (apfu) on 6 oxygens (scaled to 4 "
     "cations when Fe3+ is found by charge balance)"},
    {"Px Fe2+", "Pyroxene: Fe2+, atoms per formula unit (apfu) on 6 oxygens"},
    {"Px Fe3+",
     "Pyroxene: Fe3+, atoms per formula unit (apfu) on 6 oxygens: by charge balance to 4 cations "
     "after Droop (1987, Mineral. Mag. 51, 431), or from a measured Fe2O3"},
    {"Px Mg", "Pyroxene: Mg, atoms per formula unit (apfu) on 6 oxygens"},
    {"Note",
     "What the composition showed when the mineral was found by it, or why the row cannot serve as "
     "a partner"},
}};

// What the table's own headings mean; the oxides' are made from their names.
QString table_heading_tip(int column) {
  switch (column) {
    case partner_sample:
      return QStringLiteral("The rock sample: a partner is paired only with garnets of its own sample");
    case partner_label: return QStringLiteral("The analysis's own name: grain, point or line");
    case partner_mineral:
      return QStringLiteral(
          "Bt, Cpx or Opx, or a name such as biotite, omphacite, diopside, augite, enstatite or hypersthene; "
          "blank: the mineral is found by the composition");
    case partner_position:
      return QStringLiteral(
          "Where the analysis was made: rim, core, matrix, inclusion or contact; may be blank");
    case partner_pair_key:
      return QStringLiteral("A key that pairs this analysis with the garnet analyses of the same key");
    case partner_pressure:
      return QStringLiteral("Pressure of this analysis's pairs, kbar; blank when not given");
    case partner_pressure_sigma:
      return QStringLiteral("1\u03c3 of the pressure: kbar, or per cent of it with \"%\" (\"5%\")");
    default: break;
  }
  if (column >= partner_first_sigma && column < partner_pressure_sigma)
    return QStringLiteral(
               "1\u03c3 of %1 as measured: wt%, or per cent of the value with \"%\" (\"2%\"); blank: "
               "the default bands of the Uncertainty command")
        .arg(shell::qt_text(
            thermometry::partner_oxide_name(static_cast<std::size_t>(column - partner_first_sigma))));
  const int oxide = column - partner_first_oxide;
  if (oxide < 0 || oxide >= static_cast<int>(thermometry::partner_oxide_count)) return {};
  const QString name = shell::qt_text(thermometry::partner_oxide_name(static_cast<std::size_t>(oxide)));
  if (name == QStringLiteral("FeO"))
    return QStringLiteral("FeO, wt%: all the iron, or the ferrous iron alone when Fe2O3 is given");
  if (name == QStringLiteral("Fe2O3"))
    return QStringLiteral(
        "Fe2O3, wt%: ferric iron measured by another method (wet chemistry, M\u00f6ssbauer spectroscopy); "
        "blank or 0: all the iron is in FeO");
  if (name == QStringLiteral("F") || name == QStringLiteral("Cl"))
    return name + QStringLiteral(", wt% of the element; it takes the place of OH, not of oxygen");
  return name + QStringLiteral(", wt%");
}

bool is_number_column(int column) { return column >= partner_pressure; }

QVariant left() { return QVariant(Qt::AlignLeft | Qt::AlignVCenter); }
QVariant right() { return QVariant(Qt::AlignRight | Qt::AlignVCenter); }

// The tint of the read-only formula columns, their headings a shade darker.
QColor formula_background() { return QColor(244, 244, 244); }
QColor formula_heading_background() { return QColor(222, 222, 222); }

// The mark of a number cell that is not one plain number, as the analysis grid marks it: a warning
// background where only part of the text is read ("36,5" read as 36), grey italics for a mark of no value
// ("n.d.", read as 0), with what is read as the tooltip.
QVariant reading_mark(const std::string& text, int role) {
  if (text.empty()) return {};
  const engine::CellReading kind = engine::cell_reading(text);
  if (kind == engine::CellReading::plain) return {};
  const bool marker = kind == engine::CellReading::marker;
  switch (role) {
    case Qt::BackgroundRole: return marker ? QVariant() : QVariant(QBrush(shell::warning_background()));
    case Qt::ForegroundRole:
      return QBrush(marker ? shell::quiet_text() : shell::readable_text_on(shell::warning_background()));
    case Qt::FontRole:
      if (marker) {
        QFont italic;
        italic.setItalic(true);  // resolved against the grid's font by the view
        return italic;
      }
      return {};
    case Qt::ToolTipRole: {
      std::string tip = "read as ";
      shell::append_general(tip, engine::cell_value(text));
      if (marker) tip += " (a mark of no value)";
      return shell::qt_text(tip);
    }
    default: return {};
  }
}

// Why a typed mineral or position is not read, or nothing when it is (or the cell is blank).
std::optional<QString> unread_name(int column, const std::string& text) {
  if (text.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
  if (column == partner_mineral) {
    const std::optional<thermometry::Mineral> m = thermometry::mineral_named(text);
    if (!m)
      return QStringLiteral(
                 "\u201c%1\u201d is no mineral name Kolbex reads (Bt, Cpx, Opx, biotite, omphacite "
                 "...): the mineral is found by the composition")
          .arg(shell::qt_text(text));
    if (*m == thermometry::Mineral::garnet)
      return QStringLiteral(
          "A garnet: this table holds the partner minerals, so the mineral is found by the "
          "composition");
  } else if (column == partner_position) {
    if (thermometry::position_named(text) == thermometry::Position::none)
      return QStringLiteral(
                 "\u201c%1\u201d is no position Kolbex reads (rim, core, matrix, inclusion, "
                 "contact): pairing takes the analysis as one without a position")
          .arg(shell::qt_text(text));
  }
  return std::nullopt;
}

QVariant name_mark(const QString& why, int role) {
  switch (role) {
    case Qt::BackgroundRole: return QBrush(shell::warning_background());
    case Qt::ForegroundRole: return QBrush(shell::readable_text_on(shell::warning_background()));
    case Qt::ToolTipRole: return why;
    default: return {};
  }
}

// A formula column's amount for a partner, or nothing when the partner has none there. The thermometers'
// amounts where they hold one, the formula for the rest (Fe3+, and total Fe of an orthopyroxene).
std::optional<double> amount(const RecalculatedPartner& p, FormulaColumn column) {
  const thermometry::PartnerInputs& a = p.amounts;
  switch (column) {
    case FormulaColumn::bt_AlVI:
      if (a.biotite) return a.biotite->AlVI;
      break;
    case FormulaColumn::bt_Ti:
      if (a.biotite) return a.biotite->Ti;
      break;
    case FormulaColumn::bt_Fe2:
      if (a.biotite) return a.biotite->Fe2;
      break;
    case FormulaColumn::bt_Mg:
      if (a.biotite) return a.biotite->Mg;
      break;
    case FormulaColumn::px_AlTot:
      if (a.clinopyroxene) return a.clinopyroxene->AlTot;
      if (a.orthopyroxene) return a.orthopyroxene->AlTot;
      break;
    case FormulaColumn::px_FeTot:
      if (a.clinopyroxene) return a.clinopyroxene->FeTot;
      if (p.pyroxene) return p.pyroxene->FeTot();
      break;
    case FormulaColumn::px_Fe2:
      if (a.clinopyroxene) return a.clinopyroxene->Fe2;
      if (a.orthopyroxene) return a.orthopyroxene->Fe2;
      break;
    case FormulaColumn::px_Fe3:
      if (p.pyroxene) return p.pyroxene->apfu.Fe3;
      break;
    case FormulaColumn::px_Mg:
      if (a.clinopyroxene) return a.clinopyroxene->Mg;
      if (a.orthopyroxene) return a.orthopyroxene->Mg;
      break;
    case FormulaColumn::mineral:
    case FormulaColumn::method:
    case FormulaColumn::note: break;
  }
  return std::nullopt;
}

std::string formula_text(const RecalculatedPartner& p, FormulaColumn column) {
  switch (column) {
    case FormulaColumn::mineral: {
      if (!p.mineral) return "none";
      std::string text(thermometry::mineral_abbreviation(thermometry::mineral_of(*p.mineral)));
      if (p.identified) text += " (by composition)";
      return text;
    }
    case FormulaColumn::method:
      return p.usable() ? std::string(thermometry::ferric_iron_method_text(p.method)) : std::string();
    case FormulaColumn::note: return p.note;
    default: break;
  }
  const std::optional<double> x = amount(p, column);
  return x ? shell::grouped_fixed(*x, 3) : std::string();
}

}  // namespace

PartnerTableModel::PartnerTableModel(PartnerTable& table, QObject* parent)
    : shell::TextGridModel(table, parent), table_(table) {
  // A changed cell of the table changes its row's formula: the row is recalculated when next shown, and
  // the views repaint its formula cells.
  connect(this, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& first, const QModelIndex& last) {
            forgetRows(first.row() + 1, last.row() + 1);
            const int formula_left = table_.C() - 1;
            if (last.column() < formula_left && rowCount() > 0)
              emit dataChanged(index(first.row(), formula_left), index(last.row(), columnCount() - 1));
          });
  connect(this, &QAbstractItemModel::modelReset, this, [this] { forgetAll(); });
  connect(this, &QAbstractItemModel::rowsInserted, this, [this] { forgetAll(); });
  connect(this, &QAbstractItemModel::rowsRemoved, this, [this] { forgetAll(); });
}

void PartnerTableModel::forgetRows(int first, int last) {
  for (int r = std::max(first, 0); r <= last && r < static_cast<int>(rows_.size()); ++r)
    rows_[static_cast<std::size_t>(r)] = Cached();
}

void PartnerTableModel::forgetAll() { rows_.clear(); }

const RecalculatedPartner* PartnerTableModel::partner(int row) const {
  if (row < 1 || row >= table_.R()) return nullptr;
  if (rows_.size() != static_cast<std::size_t>(table_.R()))
    rows_.assign(static_cast<std::size_t>(table_.R()), {});
  Cached& cached = rows_[static_cast<std::size_t>(row)];
  if (!cached.filled) {
    cached.filled = true;
    cached.partner.reset();
    if (table_.holds_anything(row))
      cached.partner =
          thermometry::recalculate_partner(table_.analysis(row), thermometry::PyroxeneIron::charge_balance);
  }
  return cached.partner ? &*cached.partner : nullptr;
}

void PartnerTableModel::typeCharacter(char32_t code) {
  if (code != 13 && code != 9) {
    table_.edit_current_cell(code);
    return;
  }
  shell::CellPosition next = table_.current();
  if (next.column + 1 < table_.C()) {
    next.column = std::max(next.column + 1, static_cast<int>(partner_sample));
  } else {
    next.column = partner_sample;
    next.row = std::max(next.row + 1, 1);
    if (next.row >= table_.R()) {
      table_.ensure_rows(next.row);
      rowsAppended();
    }
  }
  table_.select_block(next, next);
}

int PartnerTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : TextGridModel::columnCount(parent) + formula_column_count;
}

std::optional<FormulaColumn> PartnerTableModel::formulaColumn(int grid_column) const {
  const int f = grid_column - table_.C();
  if (f < 0 || f >= formula_column_count) return std::nullopt;
  return static_cast<FormulaColumn>(f);
}

QString PartnerTableModel::shownText(int row, int grid_column) const {
  if (const std::optional<FormulaColumn> f = formulaColumn(grid_column)) {
    const RecalculatedPartner* p = partner(row);
    return p ? shell::qt_text(formula_text(*p, *f)) : QString();
  }
  return shell::qt_text(table_.text(row, grid_column));
}

QVariant PartnerTableModel::formulaData(int row, FormulaColumn column, int role) const {
  const RecalculatedPartner* p = partner(row);
  const bool amount_column =
      column != FormulaColumn::mineral && column != FormulaColumn::method && column != FormulaColumn::note;
  if (role == Qt::DisplayRole) return p ? shell::qt_text(formula_text(*p, column)) : QVariant(QString());
  if (role == Qt::TextAlignmentRole) return amount_column ? right() : left();
  const bool cannot_serve = p && !p->usable();
  const QColor background = cannot_serve ? shell::warning_background() : formula_background();
  switch (role) {
    case Qt::BackgroundRole: return QBrush(background);
    case Qt::ForegroundRole: return QBrush(shell::readable_text_on(background));
    case Qt::ToolTipRole:
      // The reason on every cell of a row that cannot serve; what the composition showed on its mineral.
      if (p && (cannot_serve || (column == FormulaColumn::mineral && !p->note.empty())))
        return shell::qt_text(p->note);
      return {};
    default: return {};
  }
}

QVariant PartnerTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const int row = index.row() + 1, column = index.column() + 1;
  if (const std::optional<FormulaColumn> f = formulaColumn(column)) return formulaData(row, *f, role);
  if (role == Qt::DisplayRole) return shell::qt_text(table_.text(row, column));
  if (role == Qt::TextAlignmentRole) return is_number_column(column) ? right() : left();
  if (role != Qt::BackgroundRole && role != Qt::ForegroundRole && role != Qt::FontRole &&
      role != Qt::ToolTipRole)
    return {};
  const std::string& text = table_.text(row, column);
  // A sigma may end in "%": read as its own, not as the other numbers.
  if (is_number_column(column) && !(column >= partner_first_sigma && column < partner_column_count))
    return reading_mark(text, role);
  if (const std::optional<QString> why = unread_name(column, text)) return name_mark(*why, role);
  return {};
}

QVariant PartnerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (section < 0 || section >= rowCount()) return {};
    if (role == Qt::DisplayRole) return shell::qt_text(table_.text(section + 1, 0));
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
    return {};
  }
  if (section < 0 || section >= columnCount()) return {};
  const int column = section + 1;
  if (const std::optional<FormulaColumn> f = formulaColumn(column)) {
    const FormulaHeading& h = formula_headings[static_cast<std::size_t>(*f)];
    switch (role) {
      case Qt::DisplayRole: return QString::fromUtf8(h.heading);
      case Qt::ToolTipRole: return QString::fromUtf8(h.tip);
      case Qt::TextAlignmentRole: return QVariant(Qt::AlignCenter);
      case Qt::BackgroundRole: return QBrush(formula_heading_background());
      case Qt::ForegroundRole: return QBrush(shell::readable_text_on(formula_heading_background()));
      default: return {};
    }
  }
  switch (role) {
    case Qt::DisplayRole: return shell::qt_text(table_.text(0, column));
    case Qt::ToolTipRole: {
      const QString tip = table_heading_tip(column);
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::TextAlignmentRole: return QVariant(Qt::AlignCenter);
    default: return {};
  }
}

bool PartnerTableModel::insertTableRow(int row) {
  if (row < 1 || row >= table_.R()) return false;
  {
    shell::TextGrid::Change change(table_);
    const int last = table_.last_used_row();
    if (last >= row) {
      if (last == table_.R() - 1) table_.ensure_rows(table_.R());
      for (int r = last + 1; r > row; --r)
        for (int c = 1; c < table_.C(); ++c) table_.set_text(r, c, table_.text(r - 1, c));
      for (int c = 1; c < table_.C(); ++c) table_.set_text(row, c, {});
    }
  }
  tableChanged();
  return true;
}

bool PartnerTableModel::removeTableRow(int row) {
  if (row < 1 || row >= table_.R()) return false;
  {
    shell::TextGrid::Change change(table_);
    const int last = table_.last_used_row();
    for (int r = row; r < last; ++r)
      for (int c = 1; c < table_.C(); ++c) table_.set_text(r, c, table_.text(r + 1, c));
    if (last >= row)
      for (int c = 1; c < table_.C(); ++c) table_.set_text(last, c, {});
  }
  tableChanged();
  return true;
}

}  // namespace kolbex::entry
