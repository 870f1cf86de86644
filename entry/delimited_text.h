#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolbex::entry {

// Delimited text (a CSV, a TAB- or semicolon-separated export) split into rows of fields: comma, semicolon
// or TAB between the fields, quoted as RFC 4180, in UTF-8 with or without a byte order mark, otherwise
// Windows-1252. Fields are handed on in UTF-8, as the file holds them.

using Fields = std::vector<std::string>;
using FieldRows = std::vector<Fields>;

// How many of a file's first rows are searched for its heading row, and how many rows are kept from the
// start of a file: the heading rows, and the units rows that may stand below the last of them.
inline constexpr std::size_t heading_search_rows = 20;
inline constexpr std::size_t first_rows_kept = heading_search_rows + 4;

// The text "the file holds binary bytes" of every reader that meets a NUL byte.
inline constexpr std::string_view binary_refusal = "the file holds binary bytes (a NUL byte), not text";

// The separator of a text, from its first lines: of ',', ';' and TAB, the one under which a line among the
// first 20 scores highest by `score` (a heading row's oxide names, say), the earliest such line deciding a
// tie; without any line scoring above 0, the one the first line that holds any of them uses most (TAB,
// then ';', then ',' on a tie, since a decimal comma can stand in a field but a TAB cannot); ',' for a
// text without any.
char choose_separator(std::string_view text, const std::function<int(const Fields&)>& score = {});

// Splits the whole of a text into rows. `separator` 0 chooses by choose_separator without a score. False
// with the reason when the text cannot be split (an unterminated quote, binary bytes).
bool split_fields(std::string_view bytes, char separator, FieldRows& rows, char& used_separator,
                  std::string& reason);

// What the rows of a file after its first rows say, gathered without keeping them: whether any holds a
// value; per field position whether any holds a number other than 0 (a decimal comma read as a point);
// and, where the file is not comma-separated (`decimals`), per field position the values written with a
// decimal comma ("37,44") and those with a decimal point.
struct LaterRows {
  std::vector<int> commas, points;
  std::vector<char> nonzero;
  bool any_value = false;
  void add(const Fields& row, bool decimals);
};

// A whole field as one decimal number ("37.44", "-0.5", "+1e-3"), or nothing.
std::optional<double> decimal_number(std::string_view field);
// Whether a field reads as a decimal number written with a comma ("37,44", "-0,5").
bool comma_decimal(std::string_view field);

// A delimited file of any length, read twice through a buffer of fixed size rather than held whole. The
// first reading (`survey`) finds its encoding, keeps its first rows and gathers what the later rows say;
// the second (`read_rows`) gives every row in order, in UTF-8, with its index from 0.
class DelimitedFile {
 public:
  // False with the reason when the file cannot be opened, read or split; `os_error` is the system's error
  // number when it could not be opened or read (0 otherwise).
  // `enough`, when given, is asked once the first rows are kept whether they (and the later rows so far,
  // and whether the text so far is UTF-8) say all that is needed; the rest is then only checked for
  // binary bytes and its encoding, not split (its later rows are not gathered).
  using Enough = std::function<bool(const FieldRows& first, const LaterRows& later, bool utf8)>;
  bool survey(const std::filesystem::path& path, char separator, std::string& reason, int* os_error = nullptr,
              const Enough& enough = {});
  const FieldRows& first_rows() const { return first_rows_; }
  const LaterRows& later_rows() const { return later_; }
  std::size_t row_count() const { return row_count_; }
  char separator() const { return separator_; }
  bool utf8() const { return utf8_; }
  bool read_rows(const std::function<void(std::size_t index, Fields& fields)>& on_row,
                 std::string& reason) const;

 private:
  std::filesystem::path path_;
  bool utf8_ = true;
  char separator_ = 0;
  FieldRows first_rows_;
  std::size_t row_count_ = 0;
  LaterRows later_;
};

}  // namespace kolbex::entry
