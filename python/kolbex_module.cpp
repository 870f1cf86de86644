// The compiled part of the `kolbex` Python module: the front door, the one calculation with "no value" as
// its fallback and the tidy table, over the toolkit-free libraries. It hands whole columns to Python (NumPy
// arrays of doubles, lists of texts); kolbex/__init__.py makes them DataFrames.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/analysis_columns.h"
#include "entry/analysis_source.h"
#include "entry/heading_import.h"
#include "entry/import_values.h"
#include "entry/partner_import.h"
#include "results/calculation_run.h"
#include "results/pairing.h"
#include "results/pairs.h"
#include "results/results_columns.h"
#include "results/tidy.h"
#include "results/uncertainty.h"
#include "shell/version.h"
#include "thermometry/calibration_ranges.h"

namespace py = pybind11;
namespace results = kolbex::results;
namespace entry = kolbex::entry;
namespace engine = kolbex::engine;
namespace thermometry = kolbex::thermometry;

namespace {

// The analysis rows of an input, in the analysis table's layout, with what each says beyond it.
struct Rows {
  std::vector<entry::AnalysisRow> cells;
  std::vector<int> file_rows;  // 1 the first
  std::vector<char> holds;     // engine::holds_analysis of each
  std::vector<thermometry::GarnetContext> contexts;
  std::vector<thermometry::PartnerAnalysis> partners;
  std::vector<std::string> summary;
};

// One analysis row as the calculation reads it.
class RowCells : public engine::CellSource {
 public:
  explicit RowCells(const entry::AnalysisRow& row) : row_(row) {}
  std::string_view cell(int, int column) const override {
    return column >= 0 && column < engine::analysis_column_count ? std::string_view(row_[column])
                                                                 : std::string_view();
  }

 private:
  const entry::AnalysisRow& row_;
};

[[noreturn]] void refuse(const std::string& what) { throw py::value_error(what); }

// A file through the front door.
Rows rows_of_file(const std::string& path, bool no_headings) {
  entry::AnalysisSource source;
  entry::OpenOptions options;
  options.no_headings = no_headings;
  if (!source.open(path, options)) refuse(path + ": " + source.reason());
  Rows rows;
  const auto add = [&rows](const entry::SourceRow& row) {
    entry::AnalysisRow& cells = rows.cells.emplace_back();
    for (int c = 1; c < engine::analysis_column_count; ++c) cells[c] = row.cells.cell(0, c);
    rows.file_rows.push_back(static_cast<int>(row.index) + 1);
    rows.holds.push_back(row.holds_analysis);
    rows.contexts.push_back(row.context ? *row.context : thermometry::GarnetContext());
  };
  if (!source.read(add)) refuse(path + ": " + source.reason());
  rows.partners = source.summary().values.partners;
  rows.summary = source.summary_lines();
  return rows;
}

// The shortest text that reads back to the same double; empty for NaN.
std::string number_text(double x) {
  std::string out;
  results::append_shortest(out, x);
  return out;
}

// The columns of a table handed over from Python: each a NumPy array of doubles or a list of texts (None
// for an empty cell), under its heading.
entry::FieldRows field_rows(const std::vector<std::string>& headings, const py::list& columns) {
  if (headings.size() != columns.size()) refuse("as many headings as columns are needed");
  std::size_t n = 0;
  for (const py::handle column : columns) n = std::max(n, static_cast<std::size_t>(py::len(column)));
  entry::FieldRows rows(n + 1, entry::Fields(headings.size()));
  rows[0] = headings;
  for (std::size_t c = 0; c < headings.size(); ++c) {
    const py::handle column = columns[c];
    if (py::isinstance<py::array>(column)) {
      const auto values = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(column);
      const auto v = values.unchecked<1>();
      for (py::ssize_t r = 0; r < v.shape(0); ++r)
        rows[static_cast<std::size_t>(r) + 1][c] = number_text(v(r));
    } else {
      std::size_t r = 1;
      for (const py::handle cell : column) {
        if (!cell.is_none()) rows[r][c] = py::str(cell).cast<std::string>();
        ++r;
      }
    }
  }
  return rows;
}

// The plan of a table's headings, as the front door makes it for a probe export; a column whose heading is
// a tidy input name ("cubic", "Bt_P_kbar") goes to that name's column, not to a partner analysis ("Bt_"
// would otherwise make it a wide row's biotite column).
entry::ImportPlan plan_of(const entry::FieldRows& rows, bool partner_file) {
  entry::ImportPlan plan = entry::plan_import(rows, ',', partner_file);
  if (!plan.refusal.empty() && !plan.by_position) refuse("the table cannot be read: " + plan.refusal);
  for (std::size_t c = 0; c < plan.columns.size(); ++c) {
    entry::SourceColumn& column = plan.columns[c];
    const int target = results::analysis_column_of_tidy_name(column.heading);
    if (target <= 0 || column.target == target) continue;
    column.mineral.clear();
    column.partner_oxide = -1;
    column.partner_fe2o3_total = false;
    entry::set_column_role(plan, c, entry::ColumnRole::ignored);  // says again whether partners remain
    entry::place_column(plan, c, target);
  }
  if (!plan.refusal.empty()) refuse("the table cannot be read: " + plan.refusal);
  return plan;
}

// A table of analyses from Python, read by its headings.
Rows rows_of_table(const std::vector<std::string>& headings, const py::list& columns, bool keep_negatives) {
  const entry::FieldRows fields = field_rows(headings, columns);
  Rows rows;
  entry::ImportPlan plan = plan_of(fields, false);
  entry::ImportedAnalyses imported;
  if (plan.by_position) {
    const std::size_t skip = entry::positional_skip(fields, &plan);
    for (std::size_t r = 1; r < fields.size(); ++r) {
      entry::AnalysisRow row;
      entry::positional_row(fields[r], skip, row);
      imported.rows.push_back(row);
      imported.source_rows.push_back(r);
      imported.contexts.emplace_back();
    }
  } else {
    imported = entry::import_analyses(fields, plan, keep_negatives);
  }
  rows.summary = entry::import_summary(plan, imported);
  for (std::size_t i = 0; i < imported.rows.size(); ++i) {
    rows.cells.push_back(imported.rows[i]);
    rows.file_rows.push_back(static_cast<int>(imported.source_rows[i]));  // the heading is row 0
    rows.holds.push_back(engine::holds_analysis(RowCells(imported.rows[i]), 1));
    rows.contexts.push_back(i < imported.contexts.size() ? imported.contexts[i]
                                                         : thermometry::GarnetContext());
  }
  rows.partners = std::move(imported.partners);
  return rows;
}

std::vector<thermometry::PartnerAnalysis> partners_of(const py::object& partners,
                                                      std::vector<std::string>& lines) {
  if (partners.is_none()) return {};
  if (py::isinstance<py::str>(partners)) {
    const std::string path = partners.cast<std::string>();
    entry::PartnerImport read = entry::import_partners(path);
    if (read.failure != 0) refuse("partners " + path + ": " + read.reason);
    for (const std::string& line : read.summary) lines.push_back("partners: " + line);
    return read.partners;
  }
  const auto table = partners.cast<py::tuple>();
  const entry::FieldRows fields =
      field_rows(table[0].cast<std::vector<std::string>>(), table[1].cast<py::list>());
  const entry::ImportPlan plan = plan_of(fields, true);
  entry::ImportedAnalyses imported = entry::import_analyses(fields, plan);
  for (const std::string& line : entry::import_summary(plan, imported)) lines.push_back("partners: " + line);
  return imported.partners;
}

struct Options {
  thermometry::RunOptions run;
  results::QualityLimits limits;
  results::PairingOptions pairing;
};

Options options_of(const py::dict& o) {
  Options out;
  for (const auto& [key, value] : o) {
    const std::string k = key.cast<std::string>();
    if (k == "input_pressure") {
      out.run.input_pressure = value.cast<bool>();
    } else if (k == "ganguly") {
      out.run.ganguly_1979 = value.cast<bool>();
    } else if (k == "total_range") {
      const auto range = value.cast<std::pair<double, double>>();
      if (!(range.first <= range.second)) refuse("total_range needs (min, max), min not above max");
      out.limits.total_min = range.first, out.limits.total_max = range.second;
    } else if (k == "pressure") {
      if (!value.is_none()) {
        const double P = value.cast<double>();
        if (!std::isfinite(P) || P <= 0) refuse("pressure needs a pressure in kbar above 0");
        out.pairing.pressure = P;
      }
    } else if (k == "sample_rule") {
      const auto rule = thermometry::sample_rule_named(value.cast<std::string>());
      if (!rule) refuse("sample_rule needs upto:CHARS, prefix:N or whole");
      out.pairing.rule = *rule;
    } else if (k == "pyroxene_fe2") {
      if (value.cast<bool>()) out.pairing.iron = thermometry::PyroxeneIron::all_ferrous;
    } else {
      throw py::type_error("unknown option " + k);
    }
  }
  return out;
}

// Columns for Python: the values of every column, as arrays of doubles or lists of texts (None for empty).
py::dict columns_of(const results::TidyTable& t) {
  py::dict out;
  for (std::size_t c = 0; c < t.names.size(); ++c) {
    if (t.kinds[c] == results::TidyKind::number) {
      out[py::str(t.names[c])] = py::array_t<double>(static_cast<py::ssize_t>(t.rows), t.numbers[c].data());
    } else {
      py::list texts(t.rows);
      for (std::size_t r = 0; r < t.rows; ++r)
        texts[r] = t.texts[c][r].empty() ? py::object(py::none()) : py::object(py::str(t.texts[c][r]));
      out[py::str(t.names[c])] = texts;
    }
  }
  return out;
}

// The tidy table of a run, filled as its analyses arrive.
class TidyColumns {
 public:
  explicit TidyColumns(std::size_t reserve) {
    const auto& columns = results::tidy_columns();
    table_.names.reserve(columns.size());
    for (const results::TidyColumn& c : columns) {
      table_.names.emplace_back(c.name);
      table_.kinds.push_back(c.kind);
      table_.numbers.emplace_back();
      table_.texts.emplace_back();
      if (c.kind == results::TidyKind::number)
        table_.numbers.back().reserve(reserve);
      else
        table_.texts.back().reserve(reserve);
    }
  }
  void add(const results::TidyRow& row) {
    for (std::size_t c = 0; c < table_.names.size(); ++c)
      if (table_.kinds[c] == results::TidyKind::number)
        table_.numbers[c].push_back(row.numbers[c]);
      else
        table_.texts[c].push_back(row.texts[c]);
    ++table_.rows;
  }
  const results::TidyTable& table() const { return table_; }

 private:
  results::TidyTable table_;
};

// What a Monte Carlo run is asked for: nothing, or its draws, seed, sigma table and threads.
struct Draws {
  bool wanted = false;
  results::UncertaintyOptions options;
};

Draws draws_of(const py::dict& d) {
  Draws out;
  if (d.empty()) return out;
  out.wanted = true;
  for (const auto& [key, value] : d) {
    const std::string k = key.cast<std::string>();
    if (k == "draws") {
      out.options.draws = value.cast<int>();
    } else if (k == "seed") {
      out.options.seed = value.cast<std::uint64_t>();
    } else if (k == "threads") {
      out.options.threads = value.cast<int>();
    } else if (k == "sigma") {
      if (value.is_none()) continue;
      std::string error;
      const auto table = results::read_sigma_file(value.cast<std::string>(), error);
      if (!table) refuse("sigma " + value.cast<std::string>() + ": " + error);
      out.options.sigma = *table;
    } else {
      throw py::type_error("unknown uncertainty option " + k);
    }
  }
  if (const std::string why = results::check_options(out.options); !why.empty()) refuse(why);
  return out;
}

// The run of the results table over the rows, paired with the partners, each analysis recalculated with
// "no value" as its fallback: what kolbex-calc --format tidy does with a file. With draws asked for, the
// Monte Carlo report of those analyses too.
py::dict calculate_rows(Rows rows, const py::object& partners, const py::dict& options,
                        const py::dict& draws = {}) {
  const Options o = options_of(options);
  Draws d = draws_of(draws);
  d.options.run = o.run;
  std::vector<std::string> lines = rows.summary;
  std::vector<thermometry::PartnerAnalysis> all = rows.partners;
  for (thermometry::PartnerAnalysis& p : partners_of(partners, lines)) all.push_back(std::move(p));

  std::vector<results::PairingGarnet> garnets;
  std::optional<results::Pairing> pairing;
  // The draws take each analysis's context (its sigma columns) through the pairing's garnets.
  if (!all.empty() || d.wanted) {
    for (std::size_t i = 0; i < rows.cells.size(); ++i)
      if (rows.holds[i])
        garnets.push_back({rows.file_rows[i], rows.cells[i][engine::sample_column], rows.contexts[i]});
    pairing = results::pair_analyses(garnets, all, o.pairing);
  }
  if (!all.empty()) {
    lines.push_back(results::pairing_line(*pairing));
    for (const std::string& note : pairing->notes) lines.push_back(note);
  }
  std::vector<results::CalculatedAnalysis> calculated;

  TidyColumns tidy(rows.cells.size());
  results::CalculatedAnalysis analysis;
  results::TidyRow row;
  std::vector<results::PairRow> pairs;
  std::size_t next_garnet = 0;
  results::QualitySummary quality;
  results::AnalysisRun run(
      o.run,
      [&](const results::CalculatedAnalysis& a) {
        results::tidy_calculation(a, o.run, o.limits, analysis);
        results::tidy_row(analysis, o.limits, row);
        tidy.add(row);
        if (d.wanted) calculated.push_back(analysis);
        if (pairing && next_garnet < garnets.size() && garnets[next_garnet].row == a.row)
          results::add_pair_rows(a, next_garnet++, *pairing, garnets, o.run, pairs);
        quality.add(a.row, a.input.sample, a.marked, a.quality);
      },
      std::nullopt, o.limits);
  std::size_t garnet = 0;
  for (std::size_t i = 0; i < rows.cells.size(); ++i) {
    const thermometry::PartnerInputs* paired =
        pairing && rows.holds[i] && garnet < pairing->inputs.size() ? &pairing->inputs[garnet++] : nullptr;
    run.add(RowCells(rows.cells[i]), rows.file_rows[i], rows.holds[i], paired);
  }
  run.finish();
  if (const std::string line = quality.flags_line(); !line.empty()) lines.push_back(line);
  if (const std::string line = quality.cells_line(); !line.empty()) lines.push_back(line);

  py::dict out;
  out["columns"] = columns_of(tidy.table());
  out["order"] = tidy.table().names;
  const results::TidyTable pair_table = results::tidy_pairs(pairs);
  const results::TidyTable summary_table = results::tidy_pair_summary(results::summarise_pairs(pairs));
  out["pairs"] = columns_of(pair_table);
  out["pairs_order"] = pair_table.names;
  out["pair_summary"] = columns_of(summary_table);
  out["pair_summary_order"] = summary_table.names;
  out["summary"] = lines;
  if (d.wanted) {
    const std::vector<results::UncertaintyUnit> units =
        results::uncertainty_units(calculated, garnets, *pairing, all, o.pairing.iron);
    results::UncertaintyReport report;
    {
      const py::gil_scoped_release unlocked;  // the draws take long; other Python threads may run
      report = results::run_uncertainty(units, d.options);
    }
    const results::TidyTable table = results::tidy_uncertainty(report);
    out["uncertainty"] = columns_of(table);
    out["uncertainty_order"] = table.names;
    out["uncertainty_caption"] = results::uncertainty_caption(report);
  }
  return out;
}

// The analyses of a file as entered: the row, every input column by its tidy name, and what the file says
// beyond the table (rock sample, position, pair key, pressure).
py::dict read_file(const std::string& path, bool no_headings) {
  const Rows rows = rows_of_file(path, no_headings);
  const std::size_t n = rows.cells.size();
  py::dict out;
  std::vector<std::string> order;
  std::vector<double> numbers(n);
  const auto numbers_column = [&](const std::string& name) {
    out[py::str(name)] = py::array_t<double>(static_cast<py::ssize_t>(n), numbers.data());
    order.push_back(name);
  };
  const auto text_column = [&](const std::string& name, const auto& text_of) {
    py::list texts(n);
    for (std::size_t r = 0; r < n; ++r) {
      const std::string text = text_of(r);
      texts[r] = text.empty() ? py::object(py::none()) : py::object(py::str(text));
    }
    out[py::str(name)] = texts;
    order.push_back(name);
  };
  for (std::size_t r = 0; r < n; ++r) numbers[r] = rows.file_rows[r];
  numbers_column("row");
  std::vector<engine::AnalysisRecord> records(n);
  for (std::size_t r = 0; r < n; ++r) engine::read_analysis_record(RowCells(rows.cells[r]), 1, records[r]);
  for (int c = 1; c < engine::analysis_column_count; ++c) {
    const engine::AnalysisColumn& column = engine::analysis_columns[static_cast<std::size_t>(c)];
    const std::string name(results::tidy_input_name(c));
    if (column.number) {
      for (std::size_t r = 0; r < n; ++r) numbers[r] = records[r].*column.number;
      numbers_column(name);
    } else if (column.text) {
      text_column(name, [&](std::size_t r) { return records[r].*column.text; });
    }
  }
  text_column("rock_sample", [&](std::size_t r) { return rows.contexts[r].sample; });
  text_column("position", [&](std::size_t r) {
    return std::string(thermometry::position_name(rows.contexts[r].position));
  });
  text_column("pair_key", [&](std::size_t r) { return rows.contexts[r].pair_key; });
  for (std::size_t r = 0; r < n; ++r)
    numbers[r] = rows.contexts[r].P == thermometry::no_pressure ? NAN : rows.contexts[r].P;
  numbers_column("P_kbar");
  out["order"] = order;
  out["summary"] = rows.summary;
  out["partners"] = rows.partners.size();
  return out;
}

py::list columns_table() {
  py::list out;
  for (const results::TidyColumn& c : results::tidy_columns())
    out.append(py::make_tuple(std::string(c.name), std::string(c.unit),
                              c.kind == results::TidyKind::text ? "text" : "number", std::string(c.meaning)));
  return out;
}

py::list calibrations_table() {
  py::list out;
  for (const thermometry::CalibrationRange& r : thermometry::calibration_ranges) {
    double T_min = NAN, T_max = NAN, P_min = NAN, P_max = NAN;
    for (const thermometry::Limit& l : r.limits) {
      if (l.quantity == thermometry::Quantity::T) T_min = l.min, T_max = l.max;
      if (l.quantity == thermometry::Quantity::P) P_min = l.min, P_max = l.max;
    }
    std::string column;  // the temperature's tidy column
    for (const results::TidyColumn& c : results::tidy_columns())
      if (const auto t = results::temperature_column(c.results_column);
          t && t->pair == r.pair && t->code == r.code)
        column = c.name;
    out.append(py::make_tuple(std::string(r.code), column,
                              std::string(thermometry::mineral_abbreviation(thermometry::mineral_of(r.pair))),
                              std::string(r.citation), std::string(r.reference),
                              thermometry::range_description(r), T_min, T_max, P_min, P_max));
  }
  return out;
}

}  // namespace

PYBIND11_MODULE(_kolbex, m) {
  m.doc() = "The compiled part of kolbex: the front door, the calculation and the tidy table.";
  m.attr("version") = kolbex::shell::version;
  m.def("read", &read_file, py::arg("path"), py::arg("no_headings") = false);
  m.def(
      "calculate_file",
      [](const std::string& path, bool no_headings, const py::object& partners, const py::dict& options,
         const py::dict& draws) {
        return calculate_rows(rows_of_file(path, no_headings), partners, options, draws);
      },
      py::arg("path"), py::arg("no_headings"), py::arg("partners"), py::arg("options"),
      py::arg("draws") = py::dict());
  m.def(
      "calculate_table",
      [](const std::vector<std::string>& headings, const py::list& columns, bool keep_negatives,
         const py::object& partners, const py::dict& options, const py::dict& draws) {
        return calculate_rows(rows_of_table(headings, columns, keep_negatives), partners, options, draws);
      },
      py::arg("headings"), py::arg("columns"), py::arg("keep_negatives"), py::arg("partners"),
      py::arg("options"), py::arg("draws") = py::dict());
  m.def("columns", &columns_table);
  m.def("calibrations", &calibrations_table);
  m.def("columns_markdown", &results::tidy_columns_markdown);
}
