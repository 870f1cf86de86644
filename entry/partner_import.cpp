#include "entry/partner_import.h"

#include "entry/analysis_source.h"
#include "shell/failure.h"

namespace kolbex::entry {

PartnerImport import_partners(const std::filesystem::path& path) {
  PartnerImport out;
  AnalysisSource source;
  OpenOptions options;
  options.partner_file = true;
  if (!source.open(path, options) || !source.read([](const SourceRow&) {})) {
    out.failure = source.failure();
    out.reason = source.reason();
    return out;
  }
  out.summary = source.summary_lines();
  out.partners = source.summary().values.partners;
  if (out.partners.empty()) {
    out.failure = shell::failure::invalid_file_format;
    out.reason = "no partner analyses found: every row with an oxide value is a garnet's, or none has one";
  }
  return out;
}

}  // namespace kolbex::entry
