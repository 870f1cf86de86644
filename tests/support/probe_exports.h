#pragma once

#include <xlsxwriter.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/analysis_columns.h"

namespace kolbex::test {

// Analyses in the analysis table's fixed layout (one TAB-separated line of columns 1 to 64 each), and the
// same analyses written in the shapes probe programs and spreadsheets export them: a workbook with its
// headings under a title, a semicolon-separated text with decimal commas, a TAB-separated text with a units
// row below its headings, a plain CSV. Only the columns that hold a value in some analysis are written,
// each under its own heading.
class ProbeExports {
 public:
  explicit ProbeExports(const std::filesystem::path& fixed_layout) {
    std::ifstream in(fixed_layout, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> cells(1);  // column 0, the row number, stays empty
      std::size_t start = 0;
      for (;;) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      cells.resize(engine::analysis_column_count);
      rows_.push_back(std::move(cells));
    }
    if (rows_.empty()) throw std::runtime_error("no analyses in " + fixed_layout.string());
    for (int c = 1; c < engine::analysis_column_count; ++c)
      for (const auto& row : rows_)
        if (!row[static_cast<std::size_t>(c)].empty()) {
          columns_.push_back(c);
          break;
        }
  }

  std::size_t size() const { return rows_.size(); }

  // The workbook: a title on row 1, a blank row 2, the headings on row 3; numbers as numbers.
  void write_xlsx(const std::filesystem::path& path) const {
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Probe run");
    worksheet_write_string(sheet, 0, 0, "Electron microprobe, garnet session", nullptr);
    for (std::size_t i = 0; i < columns_.size(); ++i)
      worksheet_write_string(sheet, 2, static_cast<lxw_col_t>(i), heading(columns_[i]).c_str(), nullptr);
    for (std::size_t r = 0; r < rows_.size(); ++r)
      for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string& text = rows_[r][static_cast<std::size_t>(columns_[i])];
        const auto row = static_cast<lxw_row_t>(r + 3);
        const auto col = static_cast<lxw_col_t>(i);
        double x = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
        if (text.empty())
          continue;
        else if (ec == std::errc() && end == text.data() + text.size())
          worksheet_write_number(sheet, row, col, x, nullptr);
        else
          worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
      }
    if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write " + path.string());
  }

  // A delimited text: an optional title line, the headings, an optional units row ("wt%" under every
  // oxide), then the analyses; a decimal comma in place of the point when asked.
  void write_text(const std::filesystem::path& path, char separator, bool decimal_comma, bool units_row,
                  const std::string& title = {}) const {
    std::ofstream out(path, std::ios::binary);
    if (!title.empty()) out << title << '\n';
    const auto line = [&](auto field) {
      for (std::size_t i = 0; i < columns_.size(); ++i)
        out << (i ? std::string(1, separator) : "") << field(i);
      out << '\n';
    };
    line([&](std::size_t i) { return heading(columns_[i]); });
    if (units_row)
      line([&](std::size_t i) {
        return engine::is_oxide_column(columns_[i]) ? std::string("wt%") : std::string();
      });
    for (const auto& row : rows_)
      line([&](std::size_t i) {
        std::string text = row[static_cast<std::size_t>(columns_[i])];
        if (decimal_comma && engine::is_oxide_column(columns_[i]))
          for (char& ch : text)
            if (ch == '.') ch = ',';
        return text;
      });
  }

 private:
  static std::string heading(int column) {
    return column == engine::sample_column
               ? "Sample"
               : std::string(engine::analysis_headings[static_cast<std::size_t>(column)]);
  }

  std::vector<std::vector<std::string>> rows_;
  std::vector<int> columns_;
};

}  // namespace kolbex::test
