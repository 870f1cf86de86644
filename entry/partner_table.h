#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "shell/text_table.h"
#include "thermometry/partner_analysis.h"

namespace kolbex::entry {

// The partner analyses of a data set as the Partner Analyses window edits them: row 0 the headings, then
// one analysis per row; column 0 numbers the rows, then the sample, the label, the mineral, the position,
// the pair key, the pair's pressure and the seventeen oxides of a partner analysis (wt%), and the 1 sigma
// of each oxide and of the pressure. Every cell is
// text, read as the analysis table's are (cell_value). The table grows to hold what is pasted or imported.
enum PartnerColumn : int {
  partner_row_number,
  partner_sample,
  partner_label,
  partner_mineral,
  partner_position,
  partner_pair_key,
  partner_pressure,
  partner_first_oxide,
  // then the 1 sigma of each oxide, in the same order, and of the pressure: "0.25" absolute (wt%, kbar),
  // "1.5%" relative to the value
  partner_first_sigma = partner_first_oxide + static_cast<int>(thermometry::partner_oxide_count),
  partner_pressure_sigma = partner_first_sigma + static_cast<int>(thermometry::partner_oxide_count),
};
inline constexpr int partner_column_count = partner_pressure_sigma + 1;

// A sigma as a cell's text: its number, with "%" when relative; blank when not given. And back: a number
// not below 0, relative when it ends in "%".
std::string sigma_text(const thermometry::Sigma& sigma);
thermometry::Sigma sigma_of_text(std::string_view text);

// The texts of one row, by column (the row number's place left empty).
using PartnerCells = std::array<std::string, partner_column_count>;
// A row's texts read as the analysis: numbers as the analysis table reads its cells (cell_value), the
// mineral by its name (nothing when blank or unknown: then found by its composition), the position by its
// name, a blank pressure NaN.
thermometry::PartnerAnalysis partner_analysis(const PartnerCells& cells);
// An analysis as texts: numbers in their shortest form, 0 and NaN as blanks.
PartnerCells partner_cells(const thermometry::PartnerAnalysis& analysis);

// The heading of a column ("Sample", "Mineral", "P (kbar)", "SiO2" ...) and its width in twips.
std::string_view partner_heading(int column);
int partner_column_width(int column);

class PartnerTable : public shell::TextTable {
 public:
  static constexpr int initial_rows = 100;
  explicit PartnerTable(int analysis_rows = initial_rows);

  PartnerCells cells(int row) const;
  thermometry::PartnerAnalysis analysis(int row) const { return partner_analysis(cells(row)); }
  // Whether a row holds anything but its row number, and the last such row (0 for none).
  bool holds_anything(int row) const;
  int last_used_row() const;
  // The analyses of every used row, in order, with their rows.
  std::vector<std::pair<int, thermometry::PartnerAnalysis>> analyses() const;

  // The analyses written from row 1 on, the table made as long as they need (and at least initial_rows);
  // every other cell emptied.
  void place(const std::vector<thermometry::PartnerAnalysis>& analyses);
  void place(const std::vector<PartnerCells>& rows);
  // Lays out the headings and row numbers, keeping the cells.
  void lay_out();
  // Grows the table to hold `analysis_rows` rows.
  void ensure_rows(int analysis_rows);
};

}  // namespace kolbex::entry
