#include "entry/analysis_source.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>

#include "entry/data_set_file.h"
#include "shell/failure.h"
#include "shell/file_io.h"
#include "shell/line_reader.h"
#include "shell/text_encoding.h"
#include "shell/utf8.h"

namespace kolbex::entry {
namespace {

// How much of a file is read first, to tell what it is and to find a text's heading row.
constexpr std::size_t start_size = 1 << 16;
// A line longer than this is not a row of analyses: the file is refused.
constexpr std::size_t longest_line = std::size_t{16} * 1024 * 1024;

constexpr std::string_view zip_magic = "PK\x03\x04", empty_zip_magic = "PK\x05\x06";
constexpr std::string_view compound_file_magic = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// A row split at TAB without quotes, as pasted text and data set files are: fields `skip` onwards are
// columns 1 to 64, views into the line.
class LineCells : public engine::CellSource {
 public:
  void set(std::string_view line, std::size_t skip) {
    fields_.fill({});
    reached_ = 0;
    std::size_t start = 0;
    for (; skip > 0; --skip) {
      const std::size_t tab = line.find('\t', start);
      if (tab == std::string_view::npos) return;
      start = tab + 1;
    }
    for (std::size_t column = 1; column < fields_.size(); ++column) {
      const std::size_t tab = line.find('\t', start);
      fields_[column] =
          line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
      reached_ = static_cast<int>(column);
      if (tab == std::string_view::npos) return;
      start = tab + 1;
    }
  }
  std::string_view cell(int, int column) const override {
    return column >= 1 && column < static_cast<int>(fields_.size())
               ? fields_[static_cast<std::size_t>(column)]
               : std::string_view();
  }
  int reached() const { return reached_; }

 private:
  std::array<std::string_view, engine::analysis_column_count> fields_{};
  int reached_ = 0;
};

// One analysis row of its own.
class RowCells : public engine::CellSource {
 public:
  explicit RowCells(const AnalysisRow& row) : row_(row) {}
  std::string_view cell(int, int column) const override {
    return column >= 1 && column < engine::analysis_column_count ? row_[static_cast<std::size_t>(column)]
                                                                 : std::string_view();
  }

 private:
  const AnalysisRow& row_;
};

int reached(const AnalysisRow& row) {
  int last = 0;
  for (int c = 1; c < engine::analysis_column_count; ++c)
    if (!row[static_cast<std::size_t>(c)].empty()) last = c;
  return last;
}

bool holds_anything(const engine::CellSource& cells) {
  for (int c = 1; c < engine::analysis_column_count; ++c)
    if (!cells.cell(0, c).empty()) return true;
  return false;
}

// Whether a file's start is a data set's record: a double quote first (after blanks), cells separated by
// TAB inside, and nothing but blanks after the closing quote (or no closing quote yet in the start).
bool looks_like_data_set(std::string_view start, bool whole) {
  const std::size_t open = start.find_first_not_of(" \t\r\n");
  if (open == std::string_view::npos || start[open] != '"') return false;
  const std::size_t close = start.find('"', open + 1);
  const std::string_view inside =
      start.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
  if (inside.find('\t') == std::string_view::npos) return false;
  if (close == std::string_view::npos) return !whole;
  return start.find_first_not_of(" \t\r\n", close + 1) == std::string_view::npos;
}

bool has_extension(const std::filesystem::path& path, std::string_view extension) {
  std::string e = path.extension().string();
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e == extension;
}

// A reason without the file name that shell's readers put in front of it.
std::string without_path(const std::filesystem::path& path, std::string error) {
  const std::string prefix = path.string() + ": ";
  if (error.starts_with(prefix)) error.erase(0, prefix.size());
  return error;
}

std::string plural(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string separator_name(char separator) {
  switch (separator) {
    case '\t': return "TABs";
    case ';': return "semicolons";
    default: return "commas";
  }
}

}  // namespace

bool AnalysisSource::fail(int failure, std::string reason) {
  failure_ = failure;
  reason_ = std::move(reason);
  return false;
}

bool AnalysisSource::open(const std::filesystem::path& path, const OpenOptions& options) {
  *this = AnalysisSource();
  path_ = path;
  options_ = options;
  std::string start, error;
  bool whole = true;
  int os_error = 0;
  if (!shell::read_file_start(path, start_size, start, whole, error, &os_error))
    return fail(shell::file_failure(os_error, path), without_path(path, error));
  // A data set has no mark of its own: ".gsg" (or the caller) says it is one, and so does a record of TAB-
  // separated cells in double quotes. Whatever else such a file holds, binary bytes make it no data set.
  const bool data_set = options.data_set || has_extension(path, ".gsg");
  const bool workbook = start.starts_with(zip_magic) || start.starts_with(empty_zip_magic) ||
                        start.starts_with(compound_file_magic);
  if (workbook && !data_set) {
    summary_.file = InputFile::workbook;
    workbook_ = read_workbook(path);
    if (workbook_->failure != 0) return fail(workbook_->failure, without_path(path, workbook_->reason));
    const FieldRows& rows = workbook_->cells.rows();
    const std::size_t first = std::min(rows.size(), first_rows_kept);
    LaterRows later;
    for (std::size_t r = first; r < rows.size(); ++r) later.add(rows[r], true);
    return open_rows(FieldRows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(first)), later);
  }
  if (data_set || looks_like_data_set(start, whole)) {
    if (options.partner_file)
      return fail(shell::failure::invalid_file_format,
                  "a data set holds garnet analyses: its partner analyses are in its companion file");
    summary_.file = InputFile::data_set;
    summary_.kind = InputKind::data_set;
    summary_.utf8 = false;  // one byte per character, Latin-1
    std::string bytes;
    if (!shell::read_file_bytes(path, bytes, error, &os_error))
      return fail(shell::file_failure(os_error, path), without_path(path, error));
    if (bytes.find('\0') != std::string::npos)
      return fail(shell::failure::invalid_file_format,
                  "a data set file never holds a NUL byte: this is not one");
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
      return fail(shell::failure::invalid_file_format, "the data set file is empty");
    record_ = data_set_record(bytes);
    // What the data set holds beyond the table's columns, beside it; one that cannot be read is said.
    Companion companion;
    bool found = false;
    if (!read_companion(path, companion, found, error))
      summary_.companion_problems.push_back(
          "the companion file could not be read, so no partner analyses, "
          "rock samples, positions, pair keys or pressures were read: " +
          error);
    else if (found)
      summary_.companion = std::move(companion);
    return check_analyses();
  }
  if (start.find('\0') != std::string::npos)
    return fail(shell::failure::invalid_file_format, std::string(binary_refusal));
  if (start.find_first_not_of(" \t\r\n") == std::string::npos && whole)
    return fail(shell::failure::invalid_file_format, "the file is empty");
  return open_text(start, whole);
}

bool AnalysisSource::open_text(const std::string& start, bool whole) {
  summary_.file = InputFile::text;
  const char separator = choose_separator(start, oxide_names);
  summary_.separator = separator;
  // The first rows from the start of the file, complete lines only; where they are too few (long lines),
  // the whole file is surveyed for them.
  FieldRows first;
  std::string_view head = start;
  if (!whole) head = head.substr(0, head.find_last_of("\r\n") + 1);
  char used = 0;
  std::string reason;
  int os_error = 0;
  bool split = split_fields(head, separator, first, used, reason);
  // A comma-separated import by headings whose first rows already show an analysis needs nothing of its
  // later rows (they count only towards a decimal comma, which a comma-separated text cannot have): the
  // rest of the file is then only checked for binary bytes and its encoding before it is read.
  const DelimitedFile::Enough enough = [this, separator](const FieldRows& rows, const LaterRows& later,
                                                         bool) {
    if (separator != ',' || options_.no_headings || !has_heading_row(rows)) return false;
    const ImportPlan plan = plan_import(rows, later, separator, options_.partner_file);
    return !plan.by_position && plan.refusal.empty();
  };
  if (split && !whole && first.size() < first_rows_kept) {
    delimited_.emplace();
    split = delimited_->survey(path_, separator, reason, &os_error, enough);
    if (!split && os_error != 0) return fail(shell::file_failure(os_error, path_), reason);
    if (split) first = delimited_->first_rows();
  }
  // A TAB-separated text in the table's layout is read line by line, as pasted text is: no quotes, so a
  // stray quote in a sample name cannot run on.
  if (separator == '\t' && !options_.partner_file) {
    std::optional<ImportPlan> plan;
    if (split && !options_.no_headings && has_heading_row(first))
      plan = plan_import(first, LaterRows(), separator, options_.partner_file);
    const bool elements = split && !options_.no_headings && has_element_heading_row(first);
    if (!split || (!plan && !elements) || (plan && plan->by_position)) {
      delimited_.reset();
      lines_ = true;
      if (plan) {
        first_row_ = plan->heading_row + 1 + plan->units_rows.size();
        skip_ = positional_skip(first, &*plan);
        summary_.heading_row = plan->heading_row + 1;
        summary_.rows_above_headings = plan->heading_row;
        summary_.values.units_rows = static_cast<int>(plan->units_rows.size());
        summary_.plan = std::move(*plan);
      }
      return survey_lines();
    }
  }
  if (!delimited_) {
    delimited_.emplace();
    if (!delimited_->survey(path_, separator, reason, &os_error, enough))
      return fail(os_error != 0 ? shell::file_failure(os_error, path_) : shell::failure::invalid_file_format,
                  reason);
  }
  summary_.utf8 = delimited_->utf8();
  return open_rows(delimited_->first_rows(), delimited_->later_rows());
}

bool AnalysisSource::open_rows(const FieldRows& first, const LaterRows& later) {
  const bool workbook = summary_.file == InputFile::workbook;
  if (options_.partner_file && (options_.no_headings || !has_heading_row(first)))
    return fail(shell::failure::invalid_file_format,
                "a file of partner analyses is read by its headings, and no row among its first 20 names "
                "three oxides (SiO2, Al2O3, FeO ...)");
  const char separator = workbook ? '\t' : summary_.separator;
  if (!options_.no_headings && has_element_heading_row(first))
    return fail(shell::failure::invalid_file_format, std::string(element_percent_refusal));
  if (!options_.no_headings && has_heading_row(first)) {
    ImportPlan plan = plan_import(first, later, separator, options_.partner_file);
    summary_.heading_row = plan.heading_row + 1;
    summary_.rows_above_headings = plan.heading_row;
    if (!plan.by_position) {
      if (!plan.refusal.empty()) return fail(shell::failure::invalid_file_format, plan.refusal);
      summary_.kind = InputKind::by_headings;
      contexts_ = says_more(plan);
      summary_.plan = std::move(plan);
      any_analysis_ = true;  // the plan saw one below the headings
      return true;
    }
    // The table's own headings: read as laid out, below them.
    first_row_ = plan.heading_row + 1 + plan.units_rows.size();
    skip_ = positional_skip(first, &plan);
    summary_.values.units_rows = static_cast<int>(plan.units_rows.size());
    summary_.plan = std::move(plan);
  } else if (workbook) {
    // Without a heading row a workbook is read as the input template is loaded: row 1 its heading row and
    // column A its row numbers. A text's fields are columns 1 to 64 from its first row.
    first_row_ = 1;
    skip_ = 1;
    summary_.heading_row = 1;
  }
  // A later row with an oxide above 0 where the table has an oxide; check_analyses looks at the first rows.
  for (std::size_t i = skip_; i < later.nonzero.size() && !any_analysis_; ++i)
    any_analysis_ = later.nonzero[i] && engine::is_oxide_column(static_cast<int>(i - skip_ + 1));
  return check_analyses();
}

bool AnalysisSource::survey_lines() {
  std::ifstream in;
  std::string reason;
  if (const int error = shell::open_for_reading(path_, in, reason); error != 0)
    return fail(shell::file_failure(error, path_), reason);
  shell::LineReader lines(in, 1 << 16, longest_line);
  LineCells cells;
  std::string_view line;
  summary_.utf8 = true;
  for (std::size_t index = 0; lines.next(line); ++index) {
    if (line.find('\0') != std::string_view::npos)
      return fail(shell::failure::invalid_file_format, std::string(binary_refusal));
    // Line endings never fall inside a UTF-8 sequence, so the file is UTF-8 when every line is.
    if (summary_.utf8 && !shell::is_valid_utf8(line)) summary_.utf8 = false;
    if (!any_analysis_ && index >= first_row_) {
      cells.set(line, skip_);
      any_analysis_ = engine::holds_analysis(cells, 1);
    }
  }
  if (lines.overlong())
    return fail(shell::failure::invalid_file_format, "a line longer than 16 MiB, not a row of analyses");
  if (in.bad()) return fail(shell::failure::device_io_error, "the file could not be read");
  return check_analyses();
}

// Refuses a file without any analysis, saying what was found, when analyses are required.
bool AnalysisSource::check_analyses() {
  if (!any_analysis_ && summary_.kind != InputKind::by_headings && !lines_) {
    // The rows held (a data set's record, a workbook's sheet) or the first rows of a text; the later rows
    // of a text have been looked at while it was surveyed.
    const auto look = [this](std::size_t index, const engine::CellSource& cells) {
      if (index >= first_row_ && engine::holds_analysis(cells, 1)) any_analysis_ = true;
    };
    if (summary_.kind == InputKind::data_set) {
      LineCells cells;
      std::string_view line;
      for (std::size_t start = 0, index = 0; !any_analysis_ && shell::next_line(record_, start, line);
           ++index) {
        cells.set(line, 0);
        look(index, cells);
      }
    } else {
      const FieldRows& rows = workbook_ ? workbook_->cells.rows() : delimited_->first_rows();
      AnalysisRow analysis;
      for (std::size_t r = first_row_; r < rows.size() && !any_analysis_; ++r) {
        positional_row(rows[r], skip_, analysis);
        look(r, RowCells(analysis));
      }
    }
  }
  if (any_analysis_ || !options_.analyses_required) return true;
  std::string why;
  switch (summary_.kind) {
    case InputKind::data_set: why = "no row of the data set has an oxide value above 0"; break;
    case InputKind::by_headings: break;  // refused by its plan
    case InputKind::table_layout:
      if (summary_.file == InputFile::workbook && !summary_.plan.by_position)
        why =
            "no row has an oxide value above 0; no heading row names three oxides (SiO2, Al2O3, FeO ...), so "
            "the "
            "sheet was read as the input template (analyses from row 2, column B on)";
      else if (summary_.heading_row > 0)
        why = "no row below the analysis table's own headings (row " + std::to_string(summary_.heading_row) +
              ") has an oxide value above 0";
      else
        why =
            "no row has an oxide value above 0; no heading row names three oxides (SiO2, Al2O3, FeO ...) in "
            "its "
            "first 20 rows, so its fields were read as the analysis table's columns 1 to 64";
      break;
  }
  return fail(shell::failure::invalid_file_format, "no analyses found: " + why);
}

void AnalysisSource::set_plan(ImportPlan plan) {
  summary_.plan = std::move(plan);
  if (summary_.kind == InputKind::by_headings) contexts_ = says_more(summary_.plan);
}

bool AnalysisSource::each_fields(const std::function<void(std::size_t, const Fields&)>& on_fields) {
  if (workbook_) {
    const FieldRows& rows = workbook_->cells.rows();
    for (std::size_t r = 0; r < rows.size(); ++r) on_fields(r, rows[r]);
    return true;
  }
  std::string reason;
  if (delimited_->read_rows([&](std::size_t index, Fields& fields) { on_fields(index, fields); }, reason))
    return true;
  return fail(shell::failure::device_io_error, "the file could not be read again as it was: " + reason);
}

bool AnalysisSource::read(const std::function<void(const SourceRow&)>& on_row, bool every_row) {
  InputSummary& s = summary_;
  s.rows = s.analyses = s.rows_without_analysis = s.rows_after_last = 0;
  const int units_rows = s.values.units_rows;
  s.values = ImportedAnalyses();
  s.values.units_rows = s.kind == InputKind::by_headings ? 0 : units_rows;

  // In the table's layout a row without an analysis is held back until a later row holds one; a blank row
  // by its index alone, so that a file's many empty lines cost nothing.
  struct Held {
    std::unique_ptr<AnalysisRow> cells;  // null for a blank row
    std::size_t index;
    int reached;
  };
  std::vector<Held> held;
  const AnalysisRow blank{};
  const auto give_held = [&] {
    for (const Held& h : held)
      on_row(SourceRow{RowCells(h.cells ? *h.cells : blank), h.index, h.reached, false, nullptr});
  };
  const thermometry::GarnetContext* context = nullptr;  // of the next analysis given
  const auto table_row = [&](const engine::CellSource& cells, std::size_t index, int reached) {
    ++s.rows;
    if (index < first_row_) return;
    if (!engine::holds_analysis(cells, 1)) {
      Held& h = held.emplace_back(Held{nullptr, index, reached});
      if (!holds_anything(cells)) return;
      h.cells = std::make_unique<AnalysisRow>();
      for (int c = 1; c < engine::analysis_column_count; ++c)
        (*h.cells)[static_cast<std::size_t>(c)] = cells.cell(0, c);
      return;
    }
    give_held();
    s.rows_without_analysis += held.size();
    held.clear();
    ++s.analyses;
    on_row(SourceRow{cells, index, reached, true, context});
  };

  bool read = true;
  if (s.kind == InputKind::data_set) {
    // The companion's garnet rows join the table's rows of the same Sample No; what does not join is said.
    s.companion_problems.resize(s.companion_problems.empty() || s.companion ? 0 : 1);
    const std::vector<CompanionGarnet> none;
    const std::vector<CompanionGarnet>& garnets = s.companion ? s.companion->garnets : none;
    if (s.companion)
      for (const PartnerCells& p : s.companion->partners) s.values.partners.push_back(partner_analysis(p));
    auto next = garnets.begin();
    std::size_t last_analysis = 0;
    LineCells cells;
    std::string_view line;
    for (std::size_t start = 0, index = 0; shell::next_line(record_, start, line); ++index) {
      cells.set(line, 0);
      const int row = static_cast<int>(index) + 1;
      context = nullptr;
      while (next != garnets.end() && next->row < row) ++next;
      if (next != garnets.end() && next->row == row) {
        const std::string_view now = cells.cell(row, engine::sample_column);
        if (now == next->sample_no)
          context = &next->context;
        else
          s.companion_problems.push_back(
              "the companion's garnet row " + std::to_string(row) + " was \"" + next->sample_no +
              "\" and is now \"" + std::string(now) +
              "\": its rock sample, position, pair key and pressure were not used, and the cells "
              "pairing filled in it count as typed");
      }
      const std::size_t analyses = s.analyses;
      table_row(cells, index, cells.reached());
      if (s.analyses > analyses) last_analysis = index + 1;
    }
    for (const CompanionGarnet& g : garnets)
      if (static_cast<std::size_t>(g.row) > last_analysis)
        s.companion_problems.push_back("the companion's garnet row " + std::to_string(g.row) + " (\"" +
                                       g.sample_no + "\") is beyond the last analysis (row " +
                                       std::to_string(last_analysis) +
                                       "): its rock sample, position, pair key and pressure were not used");
  } else if (lines_) {
    std::ifstream in;
    std::string reason;
    if (const int error = shell::open_for_reading(path_, in, reason); error != 0)
      return fail(shell::file_failure(error, path_), reason);
    shell::LineReader lines(in, 1 << 16, longest_line);
    LineCells cells;
    std::string converted;
    std::string_view line;
    for (std::size_t index = 0; lines.next(line); ++index) {
      if (!s.utf8) {
        converted.clear();
        shell::append_windows_1252_as_utf8(converted, line);
        line = converted;
      }
      cells.set(line, skip_);
      table_row(cells, index, cells.reached());
    }
    if (in.bad() || lines.overlong())
      read = fail(shell::failure::device_io_error, "the file could not be read again as it was");
  } else if (s.kind == InputKind::by_headings) {
    AnalysisRow analysis;
    thermometry::GarnetContext found;
    read = each_fields([&](std::size_t index, const Fields& fields) {
      ++s.rows;
      if (index <= s.plan.heading_row) return;
      if (import_row(fields, index, s.plan, options_.keep_negatives, s.values, analysis) !=
          RowOutcome::analysis)
        return;
      ++s.analyses;
      if (contexts_) found = garnet_context(fields, index, s.plan);
      on_row(SourceRow{RowCells(analysis), index, reached(analysis), true, contexts_ ? &found : nullptr});
    });
  } else {
    AnalysisRow analysis;
    read = each_fields([&](std::size_t index, const Fields& fields) {
      positional_row(fields, skip_, analysis);
      table_row(RowCells(analysis), index, reached(analysis));
    });
  }
  s.rows_after_last = held.size();
  if (every_row) give_held();
  return read;
}

bool AnalysisSource::read_into(Kept& kept, std::size_t limit, bool every_row) {
  kept = Kept();
  return read(
      [&](const SourceRow& row) {
        if (kept.rows.size() < limit) {
          AnalysisRow& cells = kept.rows.emplace_back();
          for (int c = 1; c < engine::analysis_column_count; ++c)
            cells[static_cast<std::size_t>(c)] = row.cells.cell(0, c);
          kept.reached.push_back(row.reached);
          kept.contexts.push_back(row.context ? *row.context : thermometry::GarnetContext());
        } else if (holds_anything(row.cells)) {
          ++kept.beyond;
          kept.analyses_beyond += engine::holds_analysis(row.cells, 1);
        }
      },
      every_row);
}

bool AnalysisSource::field_rows(FieldRows& rows) {
  rows.clear();
  if (!workbook_ && !delimited_) return false;
  return each_fields([&rows](std::size_t, const Fields& fields) { rows.push_back(fields); });
}

std::vector<std::string> AnalysisSource::summary_lines() const {
  const InputSummary& s = summary_;
  std::vector<std::string> lines;
  std::string how;
  const std::string encoding = s.utf8 ? "UTF-8" : "Windows-1252";
  const std::string under_headings =
      "below the analysis table's own headings (row " + std::to_string(s.heading_row) + ")";
  switch (s.kind) {
    case InputKind::data_set: how = "read as a data set file"; break;
    case InputKind::by_headings:
      how = "read by its headings (row " + std::to_string(s.heading_row) + ") from " +
            (s.file == InputFile::workbook ? "the shown sheet of a workbook"
                                           : "a text separated by " + separator_name(s.separator) + ", " +
                                                 encoding + (s.plan.decimal_comma ? ", decimal comma" : ""));
      break;
    case InputKind::table_layout:
      how = "read as the analysis table's columns 1 to 64 ";
      if (s.file == InputFile::workbook)
        how += s.plan.by_position
                   ? "from a workbook, " + under_headings
                   : "from a workbook laid out as the input template (analyses from row 2, column B on)";
      else
        how += "from a text separated by " + separator_name(s.separator) + ", " + encoding + ", " +
               (s.heading_row > 0 ? under_headings : "without a heading row");
      break;
  }
  if (s.kind == InputKind::by_headings) {
    lines = import_summary(s.plan, s.values, s.analyses);
    lines.insert(lines.begin() + 1, how);
    return lines;
  }
  std::string first = plural(s.analyses, "analysis", "analyses");
  if (s.rows_without_analysis > 0)
    first += "; " + plural(s.rows_without_analysis, "row", "rows") +
             " without an analysis among them calculated as all-zero analyses";
  if (s.rows_after_last > 0)
    first += "; " + plural(s.rows_after_last, "row", "rows") + " after the last analysis skipped";
  if (s.heading_row > 0)
    first += "; " +
             plural(s.rows_above_headings + 1 + static_cast<std::size_t>(s.values.units_rows), "heading row",
                    "heading rows") +
             " skipped";
  lines.push_back(first);
  lines.push_back(how);
  if (s.companion)
    lines.push_back("its companion file gave " +
                    plural(s.companion->partners.size(), "partner analysis", "partner analyses") + " and " +
                    plural(s.companion->garnets.size(), "garnet row", "garnet rows") +
                    " of rock samples, positions, pair keys and pressures");
  for (const std::string& problem : s.companion_problems) lines.push_back(problem);
  return lines;
}

}  // namespace kolbex::entry
