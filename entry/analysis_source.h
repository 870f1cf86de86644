#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/analysis_record.h"
#include "entry/companion_file.h"
#include "entry/delimited_text.h"
#include "entry/heading_import.h"
#include "entry/import_values.h"
#include "entry/workbook_import.h"

namespace kolbex::entry {

// The one way into Kolbex for a file of analyses, for the window and for kolbex-calc alike. The content
// decides how a file is read, never its name alone:
// - a workbook (.xlsx, .xls, by their first bytes) gives its shown sheet, whole;
// - a data set (".gsg", or a file that holds one record of clip text in double quotes) gives its lines;
// - any other file is text: comma-, semicolon- or TAB-separated, the separator chosen by the heading row.
// Its rows then become analyses in one of three ways (`InputKind`), and every row is accounted for: an
// analysis, a heading, title or units row, a blank row, or a row refused with its reason.

enum class InputFile { data_set, text, workbook };

enum class InputKind {
  data_set,      // the analysis table's rows, as a data set file holds them
  table_layout,  // the analysis table's own columns 1 to 64: a text without a heading row, a copied grid or
                 // export under the table's own headings, a workbook laid out as the input template
  by_headings,   // a probe export or a table from a paper, imported by its column headings
};

struct OpenOptions {
  bool no_headings = false;       // a text is read in the table's layout, whatever heading row it has
  bool data_set = false;          // the file is a data set, whatever its name and content
  bool analyses_required = true;  // a file without any analysis is refused
  bool keep_negatives = false;    // negative values of an import by headings are kept, not set to 0
  bool partner_file = false;      // the file is read by its headings for its partner analyses alone
};

// One row of an input in the analysis table's layout: `cells.cell(row, column)` for columns 1 to 64 (the
// row number is not read).
struct SourceRow {
  const engine::CellSource& cells;
  std::size_t index;    // the row of the file, counted from 0: a line, a sheet row, a data set's line
  int reached;          // the last column the row reached; a data set's cells beyond it keep their text
  bool holds_analysis;  // engine::holds_analysis of the row
  // What the input says of the analysis beyond the table's columns (its rock sample, position, pair key,
  // pressure), from the file's columns or a data set's companion; null when it says nothing.
  const thermometry::GarnetContext* context;
};

// What became of every row of an input. The counts are complete once the input has been read.
struct InputSummary {
  InputFile file = InputFile::text;
  InputKind kind = InputKind::table_layout;
  char separator = 0;        // of a text
  bool utf8 = true;          // a text or data set in UTF-8 (else Windows-1252, or a data set's Latin-1)
  std::size_t rows = 0;      // the rows of the file read
  std::size_t analyses = 0;  // rows given as analyses
  // In the table's layout, rows without an analysis among the analyses: given as they are, and calculated
  // as all-zero analyses; and the rows after the last analysis, not given.
  std::size_t rows_without_analysis = 0, rows_after_last = 0;
  // The heading row of an import, or of a text or workbook under the table's own headings (1 from the
  // top; 0 without one), and the rows above it.
  std::size_t heading_row = 0, rows_above_headings = 0;
  ImportPlan plan;          // of an import by headings
  ImportedAnalyses values;  // of an import by headings: the rows skipped or refused, the values cleaned;
                            // the partner analyses of any input (of a data set, from its companion)
  // A data set's companion file, when there is one and it could be read; and what did not fit: a companion
  // that cannot be read, garnet rows of it beyond the last analysis or whose Sample No has changed.
  std::optional<Companion> companion;
  std::vector<std::string> companion_problems;
};

class AnalysisSource {
 public:
  // Decides what the file is and how its rows become analyses, reading it far enough to know that it can
  // be read and holds an analysis. False with a failure number (53 "File not found", 75 "Path/File access
  // error", 321 "Invalid file format" ...) and the reason.
  bool open(const std::filesystem::path& path, const OpenOptions& options = {});
  const std::filesystem::path& path() const { return path_; }
  int failure() const { return failure_; }
  const std::string& reason() const { return reason_; }
  const InputSummary& summary() const { return summary_; }
  // How an import by headings places the columns, after a user has moved some (place_column).
  void set_plan(ImportPlan plan);

  // Gives every analysis row of the file, in order; in the table's layout, the rows without an analysis
  // before a later analysis too (and, with `every_row`, all rows after the last analysis as well). False
  // with the failure and the reason when the file could not be read again as it was.
  bool read(const std::function<void(const SourceRow&)>& on_row, bool every_row = false);
  // The rows read, kept, for a window: at most `limit` (their cells, and how far each reached), and the
  // count of those beyond it.
  struct Kept {
    std::vector<AnalysisRow> rows;
    std::vector<int> reached;
    std::vector<thermometry::GarnetContext> contexts;  // of each row; empty where the input says nothing
    std::size_t beyond = 0;                            // rows beyond the limit that hold anything
    std::size_t analyses_beyond = 0;                   // of which analyses
  };
  bool read_into(Kept& kept, std::size_t limit, bool every_row);
  // The fields of every row of a text or workbook, for the preview of an import by headings.
  bool field_rows(FieldRows& rows);

  // What the reading found and did, one line each: the counts first ("37 analyses, ..."), then how the file
  // was read, then the rows and columns skipped, refused, converted or ignored.
  std::vector<std::string> summary_lines() const;

 private:
  bool fail(int failure, std::string reason);
  bool open_text(const std::string& start, bool whole);
  bool open_rows(const FieldRows& first, const LaterRows& later);
  bool survey_lines();
  bool check_analyses();
  bool each_fields(const std::function<void(std::size_t, const Fields&)>& on_fields);

  std::filesystem::path path_;
  OpenOptions options_;
  int failure_ = 0;
  std::string reason_;
  InputSummary summary_;
  // How the rows are read: a data set's record, or a workbook's sheet, held; a text through libcsv, or,
  // TAB-separated in the table's layout, line by line without quotes as pasted text is.
  std::string record_;
  std::optional<WorkbookRead> workbook_;
  std::optional<DelimitedFile> delimited_;
  bool lines_ = false;
  std::size_t first_row_ = 0;  // the first row of analyses (below the headings and any units rows)
  std::size_t skip_ = 0;       // leading fields that are no column of the table (a "Row No" column)
  bool any_analysis_ = false;  // found while opening
  bool contexts_ = false;      // an import whose columns say more of an analysis than the table holds
};

}  // namespace kolbex::entry
