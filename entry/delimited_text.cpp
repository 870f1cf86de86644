#include "entry/delimited_text.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>

#include "engine/cell_value.h"
#include "shell/file_io.h"
#include "shell/line_reader.h"
#include "shell/text_encoding.h"
#include "shell/utf8.h"

namespace kolbex::entry {
namespace {

int is_blank(unsigned char c) { return c == ' '; }

// libcsv fed in pieces: each completed row goes to `on_row`, its fields as the text holds them.
class CsvStream {
 public:
  using RowHandler = std::function<void(Fields&)>;
  CsvStream(char separator, RowHandler on_row) : on_row_(std::move(on_row)) {
    ready_ = csv_init(&parser_, CSV_APPEND_NULL) == 0;
    if (!ready_) return;
    csv_set_delim(&parser_, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser_, is_blank);
  }
  ~CsvStream() {
    if (ready_) csv_free(&parser_);
  }
  CsvStream(const CsvStream&) = delete;
  CsvStream& operator=(const CsvStream&) = delete;

  // False with the reason when the bytes cannot be split.
  bool feed(std::string_view bytes, std::string& reason) {
    if (!ready_) {
      reason = "out of memory";
      return false;
    }
    if (csv_parse(&parser_, bytes.data(), bytes.size(), on_field, on_row_end, this) == bytes.size())
      return true;
    reason = std::string("the fields cannot be split: ") + csv_strerror(csv_error(&parser_));
    return false;
  }
  // The last row, when the text does not end with a line ending.
  void finish() {
    if (ready_) csv_fini(&parser_, on_field, on_row_end, this);
  }

 private:
  // The fields of a row go into the strings of the row before, which most likely had as many: a file
  // of long fields is split without allocating for each.
  static void on_field(void* text, std::size_t length, void* data) {
    auto* s = static_cast<CsvStream*>(data);
    const char* bytes = text ? static_cast<const char*>(text) : "";
    if (!text) length = 0;
    if (s->fields_ < s->row_.size())
      s->row_[s->fields_].assign(bytes, length);
    else
      s->row_.emplace_back(bytes, length);
    ++s->fields_;
  }
  static void on_row_end(int, void* data) {
    auto* s = static_cast<CsvStream*>(data);
    s->row_.resize(s->fields_);
    s->fields_ = 0;
    s->on_row_(s->row_);  // which may take the strings away
  }

  csv_parser parser_{};
  bool ready_ = false;
  RowHandler on_row_;
  Fields row_;
  std::size_t fields_ = 0;  // of the row being split
};

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
constexpr char separators[] = {'\t', ';', ','};  // in the order that wins a tie

// A line split at `separator` for choosing it: quotes around a field dropped, not interpreted.
Fields rough_fields(std::string_view line, char separator) {
  Fields fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    std::string_view field =
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
      field = field.substr(1, field.size() - 2);
    fields.emplace_back(field);
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

void convert_row(Fields& row) {
  for (std::string& field : row) {
    std::string utf8;
    shell::append_windows_1252_as_utf8(utf8, field);
    field = std::move(utf8);
  }
}

constexpr std::size_t piece_size = 1 << 16;
constexpr std::size_t first_line_limit = 1 << 20;

// The length of the start of `bytes` that ends where a UTF-8 sequence ends: a piece of a file may end
// inside one.
std::size_t complete_utf8(std::string_view bytes) {
  for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back for its lead
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? bytes.size() - back : bytes.size();
  }
  return bytes.size();
}

// Reads a file in pieces and splits it into rows, each given to `on_row`: the byte order mark dropped,
// binary bytes refused. `separator` 0 is chosen from the first piece, as split_fields does, and set.
// Once `enough` says the rows so far suffice, the rest is not split, only read for binary bytes and
// whether it is UTF-8 (`utf8` set false when not).
bool read_rows_of(const std::filesystem::path& path, char& separator, const CsvStream::RowHandler& on_row,
                  std::string& reason, int* os_error, const std::function<bool()>& enough = {},
                  bool* utf8 = nullptr) {
  std::ifstream in;
  if (const int error = shell::open_for_reading(path, in, reason); error != 0) {
    if (os_error) *os_error = error;
    return false;
  }
  std::optional<CsvStream> stream;
  bool splitting = true;
  std::string piece;
  std::string buffer(piece_size, '\0');
  for (;;) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (in.bad()) {
      if (os_error) *os_error = EIO;
      reason = "the file could not be read";
      return false;
    }
    piece.append(buffer.data(), got);
    const bool end = got < buffer.size();
    if (piece.find('\0') != std::string::npos) {
      reason = std::string(binary_refusal);
      return false;
    }
    if (!stream) {
      // The first piece holds the whole first line (or the whole file, or its first MiB), for the choice
      // of separator.
      if (!end && piece.find_first_of("\r\n") == std::string::npos && piece.size() < first_line_limit)
        continue;
      if (std::string_view(piece).starts_with(byte_order_mark)) piece.erase(0, byte_order_mark.size());
      if (!separator) separator = choose_separator(piece);
      stream.emplace(separator, on_row);
    }
    if (splitting) {
      if (!stream->feed(piece, reason)) return false;
      splitting = !(enough && enough());
      if (splitting) {
        piece.clear();
        if (end) break;
        continue;
      }
      // The rows split so far were checked as they came; this piece's unfinished row is checked with
      // the rest, the piece once more as a whole.
    }
    const std::size_t complete = end ? piece.size() : complete_utf8(piece);
    if (*utf8 && !shell::is_valid_utf8(std::string_view(piece).substr(0, complete))) *utf8 = false;
    piece.erase(0, complete);
    if (end) break;
  }
  if (splitting) stream->finish();
  return true;
}

}  // namespace

char choose_separator(std::string_view text, const std::function<int(const Fields&)>& score) {
  if (text.starts_with(byte_order_mark)) text.remove_prefix(byte_order_mark.size());
  std::string_view line;
  std::size_t start = 0;
  if (score) {
    int best = 0;
    char chosen = 0;
    for (std::size_t n = 0; n < heading_search_rows && shell::next_line(text, start, line); ++n)
      for (const char s : separators)
        if (const int found = score(rough_fields(line, s)); found > best) best = found, chosen = s;
    if (chosen) return chosen;
    start = 0;
  }
  while (shell::next_line(text, start, line)) {
    std::ptrdiff_t best = 0;
    char chosen = 0;
    for (const char s : separators)
      if (const auto n = std::count(line.begin(), line.end(), s); n > best) best = n, chosen = s;
    if (chosen) return chosen;
  }
  return ',';
}

bool split_fields(std::string_view bytes, char separator, FieldRows& rows, char& used_separator,
                  std::string& reason) {
  rows.clear();
  if (bytes.starts_with(byte_order_mark)) bytes.remove_prefix(byte_order_mark.size());
  if (bytes.find('\0') != std::string_view::npos) {
    reason = binary_refusal;
    return false;
  }
  const std::string text = shell::to_utf8(bytes);
  used_separator = separator ? separator : choose_separator(text);
  CsvStream stream(used_separator, [&rows](Fields& row) { rows.push_back(std::move(row)); });
  if (!stream.feed(text, reason)) return false;
  stream.finish();
  return true;
}

std::optional<double> decimal_number(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const char* begin = text.data();
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, v);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

bool comma_decimal(std::string_view v) {
  const std::size_t comma = v.find(',');
  return comma != std::string_view::npos && comma > 0 && comma + 1 < v.size() &&
         v.find(',', comma + 1) == std::string_view::npos && v.find('.') == std::string_view::npos &&
         std::all_of(v.begin(), v.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-';
         });
}

void LaterRows::add(const Fields& row, bool decimals) {
  if (row.size() > nonzero.size()) nonzero.resize(row.size());
  if (decimals && row.size() > commas.size()) commas.resize(row.size()), points.resize(row.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    std::string_view v = row[i];
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    if (v.empty()) continue;
    any_value = true;
    // Once a column has shown a number, the rest of it need not be read for that.
    if (!decimals && nonzero[i]) continue;
    const bool comma = comma_decimal(v);
    if (decimals) {
      commas[i] += comma;
      points[i] += v.find('.') != std::string_view::npos && decimal_number(v).has_value();
    }
    if (!nonzero[i]) {
      if (comma) {
        std::string point(v);
        std::replace(point.begin(), point.end(), ',', '.');
        nonzero[i] = engine::cell_value(point) != 0;
      } else {
        nonzero[i] = engine::cell_value(v) != 0;
      }
    }
  }
}

bool DelimitedFile::survey(const std::filesystem::path& path, char separator, std::string& reason,
                           int* os_error, const Enough& enough) {
  *this = DelimitedFile();
  path_ = path;
  separator_ = separator;
  const auto on_row = [this](Fields& row) {
    for (const std::string& field : row)
      if (utf8_ && !shell::is_valid_utf8(field)) utf8_ = false;
    if (first_rows_.size() < first_rows_kept)
      first_rows_.push_back(row);
    else
      later_.add(row, separator_ != ',');  // what it says does not depend on the encoding: only ASCII counts
    ++row_count_;
  };
  const auto enough_rows = [this, &enough] {
    return first_rows_.size() >= first_rows_kept && enough(first_rows_, later_, utf8_);
  };
  if (!read_rows_of(path, separator_, on_row, reason, os_error,
                    enough ? enough_rows : std::function<bool()>(), &utf8_))
    return false;
  // Separators, quotes and line ends are ASCII, so the rows split alike either way; their text is
  // Windows-1252 when the file as a whole is not UTF-8.
  if (!utf8_)
    for (Fields& row : first_rows_) convert_row(row);
  return true;
}

bool DelimitedFile::read_rows(const std::function<void(std::size_t, Fields&)>& on_row,
                              std::string& reason) const {
  std::size_t index = 0;
  char separator = separator_;
  return read_rows_of(
      path_, separator,
      [&](Fields& row) {
        if (!utf8_) convert_row(row);
        on_row(index++, row);
      },
      reason, nullptr);
}

}  // namespace kolbex::entry
