// libFuzzer target: the front door on a file of any bytes. Whatever the file holds (a text of any
// separator, a workbook, a data set), opening it, reading every row, keeping the rows for a window and
// summarising must neither crash nor read out of bounds, with and without its headings.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "entry/analysis_source.h"

namespace {

// One file per fuzzing process, rewritten for every input: the front door reads files, not memory.
const std::filesystem::path& input_file() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("kolbex-front-door-" + std::to_string(::getpid()));
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ofstream(input_file(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  for (const bool no_headings : {false, true}) {
    kolbex::entry::AnalysisSource source;
    kolbex::entry::OpenOptions options;
    options.no_headings = no_headings;
    if (!source.open(input_file(), options)) {
      if (source.reason().empty() || source.failure() == 0) return 1;
      continue;
    }
    std::size_t rows = 0;
    if (!source.read(
            [&rows](const kolbex::entry::SourceRow& row) { rows += row.cells.cell(0, 1).size() > 0; }))
      continue;
    kolbex::entry::AnalysisSource::Kept kept;
    source.read_into(kept, 12, true);
    kolbex::entry::FieldRows fields;
    source.field_rows(fields);
    if (source.summary_lines().empty()) return 1;
  }
  return 0;
}
