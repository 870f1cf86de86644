#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "thermometry/partner_analysis.h"

namespace kolbex::entry {

// The partner analyses of a file, read through the front door (any file of analyses: a text of any
// separator, a workbook), and what the reading found and did, one line each.
struct PartnerImport {
  std::vector<thermometry::PartnerAnalysis> partners;
  std::vector<std::string> summary;
  int failure = 0;  // 0, or the failure number (53 "File not found", 321 "Invalid file format" ...)
  std::string reason;
};

// A partner file: the rows its mineral column names as a partner (garnet rows are skipped and counted), or
// every analysis row of a file without one, its mineral left to be found by its composition.
PartnerImport import_partners(const std::filesystem::path& path);

}  // namespace kolbex::entry
