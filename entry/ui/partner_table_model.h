#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "entry/partner_table.h"
#include "shell/ui/text_grid_model.h"
#include "thermometry/partner_analysis.h"

namespace kolbex::entry {

// The columns the Partner Analyses grid shows beside the partner table's own, read-only: each row's
// partner recalculated from its oxides (pyroxene Fe3+ by charge balance), in the order shown.
enum class FormulaColumn : int {
  mineral,  // the mineral used, "(by composition)" when it was found so
  method,   // how the ferric iron was obtained
  bt_AlVI,  // biotite on 11 oxygens
  bt_Ti,
  bt_Fe2,
  bt_Mg,
  px_AlTot,  // pyroxene on 6 oxygens
  px_FeTot,
  px_Fe2,
  px_Fe3,
  px_Mg,
  note,  // what the composition said, or why the row cannot serve
};
inline constexpr int formula_column_count = static_cast<int>(FormulaColumn::note) + 1;

// The partner table as a grid model: its texts, with the recalculated formula of every row that holds
// anything in the read-only columns after the table's last (amounts in apfu with 3 decimals). A row that
// cannot serve as a partner (no mineral given nor found by its composition, or no formula) has those
// cells marked with the warning background, the reason as their tooltip. A number cell whose text is not
// one plain number is marked as in the analysis grid, and so is a mineral or position no one reads. The
// headings say what each column holds, its unit and basis. A row is recalculated when it is first shown
// after a change, and kept until its cells change again.
class PartnerTableModel : public shell::TextGridModel {
  Q_OBJECT
 public:
  explicit PartnerTableModel(PartnerTable& table, QObject* parent = nullptr);

  PartnerTable& table() { return table_; }
  // Typing appends to the current cell; Enter and Tab move right, from the last oxide to the sample of the
  // next row, the table growing by a row past its last. The formula columns take no typing.
  void typeCharacter(char32_t code) override;

  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The grid column (counted as the table's, row numbers being column 0) of a formula column, and the
  // formula column of a grid column, if it is one.
  int gridColumn(FormulaColumn column) const { return table_.C() + static_cast<int>(column); }
  std::optional<FormulaColumn> formulaColumn(int grid_column) const;
  // The text a cell shows: the table's text, or a formula column's value.
  QString shownText(int row, int grid_column) const;
  // A row's partner as recalculated for the grid; nothing for a row that holds nothing.
  const thermometry::RecalculatedPartner* partner(int row) const;

  // A row of empty cells inserted before `row`, the rows below moved down (the table grows by one when its
  // last row holds anything); row `row` removed, the rows below moved up. Each one undo step.
  bool insertTableRow(int row);
  bool removeTableRow(int row);

 private:
  struct Cached {
    bool filled = false;
    std::optional<thermometry::RecalculatedPartner> partner;  // empty for a row that holds nothing
  };
  void forgetRows(int first, int last);
  void forgetAll();
  QVariant formulaData(int row, FormulaColumn column, int role) const;

  PartnerTable& table_;
  mutable std::vector<Cached> rows_;       // by table row
  mutable std::uint64_t cached_revision_;  // the table's revision the cache was filled at
};

}  // namespace kolbex::entry
