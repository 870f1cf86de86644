#include "results/tidy.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "engine/analysis_columns.h"
#include "results/results_columns.h"
#include "thermometry/calibration_ranges.h"
#include "thermometry/partner_analysis.h"
#include "thermometry/partner_formula.h"

namespace kolbex::results {
namespace {

using thermometry::PartnerMineral;

// The tidy name of each of the 188 results columns; empty for the separator columns. The temperatures are
// "T_" and the calibration's code; TP85 names two calibrations (Powell 1985 with clinopyroxene, Perchuk et
// al. 1985 with orthopyroxene), so its two columns carry their partner.
// clang-format off
constexpr std::array<std::string_view, results_column_count> results_names = {
    "sample",
    "SiO2_wt", "TiO2_wt", "ZrO2_wt", "HfO2_wt", "ThO2_wt", "SnO2_wt", "Al2O3_wt", "Cr2O3_wt", "V2O3_wt",
    "Fe2O3_wt", "Mn2O3_wt", "Sc2O3_wt", "Y2O3_REE2O3_wt", "FeO_wt", "MgO_wt", "MnO_wt", "ZnO_wt", "CaO_wt",
    "Na2O_wt", "Li2O_wt", "P2O5_wt", "V2O5_wt", "Sb2O5_wt", "As2O5_wt", "Nb2O5_wt", "UO3_wt", "TeO3_wt",
    "F_wt", "O_F_wt", "H2O_wt", "total_wt", "",                                                    // 1-32
    "FeO_calc_wt", "Fe2O3_calc_wt", "MnO_calc_wt", "Mn2O3_calc_wt", "",                             // 33-37
    "Si_apfu", "Ti_apfu", "Zr_apfu", "Hf_apfu", "Th_apfu", "Sn_apfu", "Al_apfu", "Cr_apfu", "V3_apfu",
    "Fe3_apfu", "Mn3_apfu", "Sc_apfu", "YREE_apfu", "Fe2_apfu", "Mg_apfu", "Mn2_apfu", "Zn_apfu", "Ca_apfu",
    "Na_apfu", "Li_apfu", "P_apfu", "V5_apfu", "Sb_apfu", "As_apfu", "Nb_apfu", "U_apfu", "Te_apfu",
    "F4_apfu", "O_F_apfu", "H4_apfu", "total_apfu", "",                                            // 38-69
    "Z_Si", "Z_Ti", "Z_Al", "Z_Fe3", "Z_As", "Z_V5", "Z_P", "Z_Fe2", "Z_Zn", "Z_Li", "Z_H4", "Z_vacancy",
    "Z_total", "",                                                                                  // 70-83
    "Y_Si", "Y_Ti", "Y_Zr", "Y_Hf", "Y_Sn", "Y_Sb", "Y_Nb", "Y_Te", "Y_U", "Y_Al", "Y_Fe3", "Y_Sc", "Y_V3",
    "Y_Cr", "Y_Mn3", "Y_Mg", "Y_Fe2", "Y_Mn2", "Y_total", "",                                      // 84-103
    "X_Th", "X_YREE", "X_Fe2", "X_Mn2", "X_Mg", "X_Ca", "X_Na", "X_total", "",                     // 104-112
    "anion_O", "anion_OH", "anion_F", "anion_total", "",                                            // 113-117
    "charge_Z1", "charge_Z2", "charge_Z3", "charge_Z4", "charge_Z5", "charge_ZH", "charge_Zv", "charge_Y2",
    "charge_Y3", "charge_Y4", "charge_Y5", "charge_Y6", "charge_X1", "charge_X2", "charge_X3", "charge_X4",
    "charge_A1", "charge_A2", "",                                                                   // 118-136
    "charge_formula", "formula_type", "group", "species", "",                                       // 137-141
    "Bt_P_kbar", "Bt_AlVI_apfu", "Bt_Ti_apfu", "Bt_Fe2_apfu", "Bt_Mg_apfu",                        // 142-146
    "T_TT76", "T_TFS78", "T_THS82", "T_TPL83", "T_TGS84", "T_T1IM85", "T_T2IM85", "T_TD91", "T_TDB92HW84",
    "T_TDB92GS84", "",                                                                              // 147-157
    "Cpx_P_kbar", "Cpx_Altot_apfu", "Cpx_Fetot_apfu", "Cpx_Fe2_apfu", "Cpx_Mg_apfu",               // 158-162
    "T_TRG74", "T_TEG79", "T_TG79", "T_TP85_Cpx", "T_TK88", "T_TA94", "T_TG96", "T_TL98", "T_TKR00",
    "T_TN09", "",                                                                                   // 163-173
    "Opx_P_kbar", "Opx_Altot_apfu", "Opx_Fe2_apfu", "Opx_Mg_apfu",                                  // 174-177
    "T_TD80", "T_TR83", "T_TH84", "T_TSB84", "T_TLG84", "T_TP85_Opx", "T_TLG88", "T_TPL90", "T_TB91",
    "T_TL93",                                                                                       // 178-187
};
// clang-format on

// The meaning and unit of a results column, by its block.
struct Block {
  int first, last;
  std::string_view unit, meaning;
};
constexpr Block blocks[] = {
    {0, 0, "", "Sample No as entered"},
    {1, 28, "wt%", "oxide as entered (Y2O3_REE2O3_wt: Y2O3 with the rare-earth oxides)"},
    {29, 29, "wt%", "oxygen equivalent of the fluorine (negative)"},
    {30, 30, "wt%", "H2O as entered"},
    {31, 31, "wt%", "analysis total"},
    {33, 36, "wt%", "FeO, Fe2O3, MnO and Mn2O3 recalculated from the Fe3+ and Mn3+ estimate"},
    {38, 64, "apfu", "cations per formula unit, 12 oxygens and 8 cations"},
    {65, 65, "apfu", "F4 groups: fluorine apfu / 4"},
    {66, 66, "apfu", "oxygen equivalent of the fluorine"},
    {67, 67, "apfu", "H4 groups: (OH)4 tetrahedra in place of SiO4"},
    {68, 68, "apfu", "cation total with F4 and H4"},
    {70, 82, "apfu", "tetrahedral Z site content"},
    {84, 102, "apfu", "octahedral Y site content"},
    {104, 111, "apfu", "dodecahedral X site content"},
    {113, 116, "apfu", "anion site content"},
    {118, 135, "apfu",
     "charge-class total: site contents summed by site and charge (Z1 monovalent at Z ...)"},
    {137, 137, "", "dominant charge formula (Grew et al. 2013)"},
    {138, 138, "", "dominant formula type"},
    {139, 139, "", "garnet group (Grew et al. 2013)"},
    {140, 140, "", "garnet species (Grew et al. 2013)"},
    {142, 142, "kbar", "garnet-biotite pressure, shown where the pair was calculated"},
    {143, 146, "apfu", "biotite Al(VI), Ti, Fe2+, Mg on 11 oxygens, shown where the pair was calculated"},
    {158, 158, "kbar", "garnet-clinopyroxene pressure, shown where the pair was calculated"},
    {159, 162, "apfu", "clinopyroxene Al, Fe, Fe2+, Mg on 6 oxygens, shown where the pair was calculated"},
    {174, 174, "kbar", "garnet-orthopyroxene pressure, shown where the pair was calculated"},
    {175, 177, "apfu", "orthopyroxene Al, Fe2+, Mg on 6 oxygens, shown where the pair was calculated"},
};

// The tidy names of the analysis table's columns as entered.
// clang-format off
constexpr std::array<std::string_view, engine::analysis_column_count> input_names = {
    "", "sample",
    "SiO2_wt", "TiO2_wt", "ZrO2_wt", "HfO2_wt", "ThO2_wt", "SnO2_wt", "Al2O3_wt", "Cr2O3_wt", "V2O3_wt",
    "Fe2O3_wt", "Mn2O3_wt", "Sc2O3_wt", "Y2O3_wt", "FeO_wt", "MgO_wt", "MnO_wt", "ZnO_wt", "CaO_wt",
    "Na2O_wt", "Li2O_wt", "P2O5_wt", "V2O5_wt", "Sb2O5_wt", "As2O5_wt", "Nb2O5_wt", "UO3_wt", "TeO3_wt",
    "F_wt", "H2O_wt", "", "cubic", "",
    "La2O3_wt", "Ce2O3_wt", "Pr2O3_wt", "Nd2O3_wt", "Sm2O3_wt", "Eu2O3_wt", "Gd2O3_wt", "Tb2O3_wt",
    "Dy2O3_wt", "Ho2O3_wt", "Er2O3_wt", "Tm2O3_wt", "Yb2O3_wt", "Lu2O3_wt", "",
    "Bt_P_kbar", "Bt_AlVI_apfu", "Bt_Ti_apfu", "Bt_Fe2_apfu", "Bt_Mg_apfu", "",
    "Cpx_P_kbar", "Cpx_Altot_apfu", "Cpx_Fetot_apfu", "Cpx_Fe2_apfu", "Cpx_Mg_apfu", "",
    "Opx_P_kbar", "Opx_Altot_apfu", "Opx_Fe2_apfu", "Opx_Mg_apfu",
};
// clang-format on

constexpr bool input_names_follow_columns() {
  for (int c = 0; c < engine::analysis_column_count; ++c) {
    const engine::AnalysisColumn& column = engine::analysis_columns[static_cast<std::size_t>(c)];
    if (input_names[static_cast<std::size_t>(c)].empty() != (!column.number && !column.text)) return false;
  }
  return true;
}

constexpr std::array<PartnerMineral, 3> minerals = {PartnerMineral::biotite, PartnerMineral::clinopyroxene,
                                                    PartnerMineral::orthopyroxene};

std::string_view mineral_abbreviation(PartnerMineral m) {
  return thermometry::mineral_abbreviation(thermometry::mineral_of(m));
}

// The name of the temperature of calibration `index` of a pair.
std::string_view temperature_name(PartnerMineral m, int index) {
  return results_names[static_cast<std::size_t>(first_temperature_column[static_cast<int>(m)] + index)];
}

// The quantity of a range limit as a name part.
std::string_view quantity_token(thermometry::Quantity q) {
  using enum thermometry::Quantity;
  switch (q) {
    case none: return "none";
    case T: return "T";
    case P: return "P";
    case XCa: return "XCa";
    case XCaPrime: return "XCaPrime";
    case XMn: return "XMn";
    case XFe: return "XFe";
    case MgNumber: return "MgNumber";
    case pyrope_percent: return "Prp_percent";
    case CaMn: return "CaMn";
    case AlTi_bt: return "AlTi_bt";
    case Mg_percent_bt: return "Mg_percent_bt";
  }
  return {};
}

void add_flag(std::string& out, std::string_view column, std::string_view what) {
  if (!out.empty()) out += ';';
  if (!column.empty()) {
    out += column;
    out += ':';
  }
  out += what;
}

// The range flag of one temperature, or nothing where it is inside its range or has none.
void add_range_flag(std::string& out, std::string_view column, const thermometry::RangeFlag& flag) {
  using enum thermometry::RangeFlagKind;
  const std::string_view q = flag.limit ? quantity_token(flag.limit->quantity) : std::string_view("T");
  switch (flag.kind) {
    case outside_calibration: add_flag(out, column, "outside_" + std::string(q)); break;
    case outside_domain: add_flag(out, column, "outside_domain_" + std::string(q)); break;
    case pressure_extrapolated: add_flag(out, column, "P_extrapolated"); break;
    case inside:
    case no_published_range: break;
  }
}

std::string_view results_name(int column) {
  return column >= 0 && column < results_column_count ? results_names[static_cast<std::size_t>(column)]
                                                      : std::string_view();
}

std::vector<TidyColumn> make_columns() {
  std::vector<TidyColumn> columns;
  columns.push_back(
      {"row", "", TidyKind::number, -1, "row of the table or the file the analysis came from, 1 the first"});
  for (int c = 0; c < results_column_count; ++c) {
    const std::string_view name = results_names[static_cast<std::size_t>(c)];
    if (name.empty()) continue;
    TidyColumn column{name, "", results_columns[c].format == Format::text ? TidyKind::text : TidyKind::number,
                      c, ""};
    for (const Block& b : blocks)
      if (c >= b.first && c <= b.last) column.unit = b.unit, column.meaning = b.meaning;
    if (const auto t = temperature_column(c)) {
      column.unit = "\u00B0C";
      column.meaning = thermometry::find_calibration_range(t->pair, t->code)->citation;
    }
    columns.push_back(column);
  }
  columns.push_back({"Bt_lnKD", "", TidyKind::number, -1, "ln KD of the garnet-biotite pair"});
  columns.push_back({"Cpx_lnKD", "", TidyKind::number, -1, "ln KD of the garnet-clinopyroxene pair"});
  columns.push_back({"Opx_lnKD", "", TidyKind::number, -1, "ln KD of the garnet-orthopyroxene pair"});
  const std::string_view three = "end-member of Fe2+, Mg, Mn2+ and Ca";
  const std::string_view four = "end-member of the four-component set (Ca split by Al, Fe3+ and Ti)";
  for (const auto& [name, meaning] : {std::pair{"Alm", three},
                                      {"Prp", three},
                                      {"Sps", three},
                                      {"Grs", three},
                                      {"Alm_Sps", std::string_view("Alm + Sps")},
                                      {"Alm4", four},
                                      {"Prp4", four},
                                      {"Sps4", four},
                                      {"Grs4", four},
                                      {"Adr4", four},
                                      {"Shr4", four},
                                      {"Grs_Adr_Shr", std::string_view("Grs4 + Adr4 + Shr4")}})
    columns.push_back({name, "mol%", TidyKind::number, -1, meaning});
  columns.push_back(
      {"failed", "", TidyKind::text, -1,
       "the calculation's failed steps, \";\" between them (site_allocation, biotite_pair ...)"});
  columns.push_back({"flags", "", TidyKind::text, -1,
                     "quality and range flags, \";\" between them (total_low, T_TFS78:outside_T ...)"});
  return columns;
}

// Where each own (not results-table) number column takes its value from.
double own_number(std::string_view name, const CalculatedAnalysis& a) {
  const AnalysisResult& r = a.result;
  const EndMembers& e = r.end_members;
  if (name == "row") return a.row;
  if (name == "Bt_lnKD") return r.exchange.biotite.inputs_shown ? r.exchange.biotite.lnKD : NAN;
  if (name == "Cpx_lnKD") return r.exchange.clinopyroxene.inputs_shown ? r.exchange.clinopyroxene.lnKD : NAN;
  if (name == "Opx_lnKD") return r.exchange.orthopyroxene.inputs_shown ? r.exchange.orthopyroxene.lnKD : NAN;
  static constexpr std::pair<std::string_view, double EndMembers::*> end_members[] = {
      {"Alm", &EndMembers::Alm},   {"Prp", &EndMembers::Prp},        {"Sps", &EndMembers::Sps},
      {"Grs", &EndMembers::Grs},   {"Alm_Sps", &EndMembers::AlmSps}, {"Alm4", &EndMembers::Alm4},
      {"Prp4", &EndMembers::Prp4}, {"Sps4", &EndMembers::Sps4},      {"Grs4", &EndMembers::Grs4},
      {"Adr4", &EndMembers::Adr4}, {"Shr4", &EndMembers::Shr4},      {"Grs_Adr_Shr", &EndMembers::GrsAdrShr}};
  for (const auto& [n, field] : end_members)
    if (n == name) return e.*field;
  return NAN;
}

std::string failed_steps(const FailedSteps& failed) {
  std::string out;
  for (int s = 0; s < step_count; ++s) {
    const auto step = static_cast<Step>(s);
    if (!failed.has(step)) continue;
    if (!out.empty()) out += ';';
    for (const char ch : step_name(step)) out += ch == ' ' ? '_' : ch;
  }
  return out;
}

// How each column is filled: from the results table's value function, or by name.
struct Filler {
  int results_column;
  std::string_view name;
  TidyKind kind;
};

const std::vector<Filler>& fillers() {
  static const std::vector<Filler> f = [] {
    std::vector<Filler> out;
    for (const TidyColumn& c : tidy_columns()) out.push_back({c.results_column, c.name, c.kind});
    return out;
  }();
  return f;
}

}  // namespace

static_assert(input_names_follow_columns());

const std::vector<TidyColumn>& tidy_columns() {
  static const std::vector<TidyColumn> columns = make_columns();
  return columns;
}

int tidy_column_index(std::string_view name) {
  const std::vector<TidyColumn>& columns = tidy_columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string_view tidy_input_name(int c) {
  return c >= 0 && c < engine::analysis_column_count ? input_names[static_cast<std::size_t>(c)]
                                                     : std::string_view();
}

int analysis_column_of_tidy_name(std::string_view name) {
  if (name.empty()) return 0;
  for (int c = 1; c < engine::analysis_column_count; ++c)
    if (input_names[static_cast<std::size_t>(c)] == name) return c;
  return 0;
}

std::string tidy_flags(const CalculatedAnalysis& a, const QualityLimits& limits) {
  std::string out;
  for (const QualityFlag& f : a.quality) {
    switch (f.kind) {
      case Quality::total: {
        const double total = a.result.formula.TotalWt;
        add_flag(out, {},
                 total < limits.total_min   ? "total_low"
                 : total > limits.total_max ? "total_high"
                                            : "total_unknown");
        break;
      }
      case Quality::cations: {
        const double cations = a.result.formula.CationSum1;
        add_flag(out, {},
                 cations < limits.cations_min   ? "cations_low"
                 : cations > limits.cations_max ? "cations_high"
                                                : "cations_unknown");
        break;
      }
      case Quality::cell: add_flag(out, results_name(f.column), "not_plain"); break;
      case Quality::absurd_value: add_flag(out, results_name(f.column), "absurd"); break;
      case Quality::iron_estimate: add_flag(out, {}, "fe3_all_iron"); break;
      case Quality::not_normalised: add_flag(out, {}, "not_normalised"); break;
      case Quality::biotite_basis: add_flag(out, {}, "biotite_basis"); break;
    }
  }
  const std::array<CalibrationFlags, 3> ranges = temperature_flags(a);
  for (const PartnerMineral m : minerals)
    for (int i = 0; i < thermometry::calibrations_per_pair; ++i)
      if (const auto& flag = ranges[static_cast<std::size_t>(m)][static_cast<std::size_t>(i)])
        add_range_flag(out, temperature_name(m, i), *flag);
  return out;
}

void tidy_row(const CalculatedAnalysis& a, const QualityLimits& limits, TidyRow& row) {
  const std::vector<Filler>& f = fillers();
  row.numbers.assign(f.size(), NAN);
  row.texts.resize(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    std::string& text = row.texts[i];
    text.clear();
    if (f[i].results_column >= 0) {
      const Field field = results_columns[static_cast<std::size_t>(f[i].results_column)].value(a);
      if (field.kind == Field::Kind::text) text = field.text;
      if (field.kind == Field::Kind::number) row.numbers[i] = field.number;
    } else if (f[i].name == "failed") {
      text = failed_steps(a.result.failed);
    } else if (f[i].name == "flags") {
      text = tidy_flags(a, limits);
    } else {
      row.numbers[i] = own_number(f[i].name, a);
    }
  }
}

void tidy_calculation(const CalculatedAnalysis& run_analysis, const thermometry::RunOptions& options,
                      const QualityLimits& limits, CalculatedAnalysis& out) {
  out.row = run_analysis.row;
  out.input = run_analysis.input;
  out.marked = run_analysis.marked;
  out.typed_over_pairing = run_analysis.typed_over_pairing;
  out.result = AnalysisResult::no_value();
  calculate_into(out.input, options, out.result);
  out.quality = assess_quality(out.input, out.result, out.marked, limits);
}

void append_csv_field(std::string& out, std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

void append_shortest(std::string& out, double x) {
  if (std::isnan(x)) return;
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
  out.append(buffer, end);
}

std::string tidy_heading_line() {
  std::string line;
  for (const TidyColumn& c : tidy_columns()) {
    if (!line.empty()) line += ',';
    line += c.name;
  }
  return line + '\n';
}

void append_tidy_line(const TidyRow& row, std::string& out) {
  const std::vector<Filler>& f = fillers();
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (i != 0) out += ',';
    if (f[i].kind == TidyKind::text)
      append_csv_field(out, row.texts[i]);
    else
      append_shortest(out, row.numbers[i]);
  }
  out += '\n';
}

TidyStream::TidyStream(std::ostream& out, const thermometry::RunOptions& options, const QualityLimits& limits)
    : out_(out), options_(options), limits_(limits), buffer_(tidy_heading_line()) {}

void TidyStream::add(const CalculatedAnalysis& run_analysis) {
  tidy_calculation(run_analysis, options_, limits_, analysis_);
  tidy_row(analysis_, limits_, row_);
  append_tidy_line(row_, buffer_);
  if (buffer_.size() >= flush_size) flush();
}

bool TidyStream::finish() {
  flush();
  out_.flush();
  return static_cast<bool>(out_);
}

void TidyStream::flush() {
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

std::string csv_text(const TidyTable& table) {
  std::string out;
  for (std::size_t c = 0; c < table.names.size(); ++c) {
    if (c != 0) out += ',';
    append_csv_field(out, table.names[c]);
  }
  out += '\n';
  for (std::size_t r = 0; r < table.rows; ++r) {
    for (std::size_t c = 0; c < table.names.size(); ++c) {
      if (c != 0) out += ',';
      if (table.kinds[c] == TidyKind::text)
        append_csv_field(out, table.texts[c][r]);
      else
        append_shortest(out, table.numbers[c][r]);
    }
    out += '\n';
  }
  return out;
}

namespace {

// A table being filled by row: add() each column's value in order, then next_row().
class TableBuilder {
 public:
  explicit TableBuilder(TidyTable& t) : t_(t) {}
  void column(std::string name, TidyKind kind) {
    t_.names.push_back(std::move(name));
    t_.kinds.push_back(kind);
    t_.numbers.emplace_back();
    t_.texts.emplace_back();
  }
  void number(double x) { t_.numbers[c_++].push_back(x); }
  void text(std::string s) { t_.texts[c_++].push_back(std::move(s)); }
  void next_row() {
    c_ = 0;
    ++t_.rows;
  }

 private:
  TidyTable& t_;
  std::size_t c_ = 0;
};

}  // namespace

TidyTable tidy_pairs(const std::vector<PairRow>& rows) {
  TidyTable t;
  TableBuilder b(t);
  using K = TidyKind;
  for (const char* name : {"garnet_row"}) b.column(name, K::number);
  for (const char* name : {"sample_no", "sample", "partner", "mineral", "rule"}) b.column(name, K::text);
  b.column("averaged", K::number);
  b.column("P_kbar", K::number);
  b.column("P_source", K::text);
  for (const char* name : {"Si_apfu", "AlIV_apfu", "AlVI_apfu", "Al_apfu", "Ti_apfu", "Fe3_apfu", "Fe2_apfu",
                           "Mg_apfu", "Ca_apfu", "Na_apfu", "K_apfu"})
    b.column(name, K::number);
  for (const char* name : {"Fe3_method", "identified"}) b.column(name, K::text);
  b.column("lnKD", K::number);
  b.column("note", K::text);
  for (const PartnerMineral m : minerals)
    for (int i = 0; i < thermometry::calibrations_per_pair; ++i)
      b.column(std::string(temperature_name(m, i)), K::number);
  b.column("flags", K::text);

  for (const PairRow& r : rows) {
    b.number(r.garnet_row);
    b.text(r.sample_no);
    b.text(r.sample);
    b.text(r.partner_label);
    b.text(std::string(mineral_abbreviation(r.mineral)));
    b.text(std::string(pair_rule_name(r.rule)));
    b.number(r.averaged);
    b.number(r.source == PressureSource::none ? NAN : r.P);
    b.text(std::string(pressure_source_name(r.source)));
    const thermometry::PartnerCations* x = r.partner.biotite    ? &r.partner.biotite->apfu
                                           : r.partner.pyroxene ? &r.partner.pyroxene->apfu
                                                                : nullptr;
    const auto apfu = [&](double thermometry::PartnerCations::*field) { b.number(x ? x->*field : NAN); };
    apfu(&thermometry::PartnerCations::Si);
    b.number(r.partner.biotite ? r.partner.biotite->AlIV : NAN);
    b.number(r.partner.biotite ? r.partner.biotite->AlVI : NAN);
    for (const auto field : {&thermometry::PartnerCations::Al, &thermometry::PartnerCations::Ti,
                             &thermometry::PartnerCations::Fe3, &thermometry::PartnerCations::Fe2,
                             &thermometry::PartnerCations::Mg, &thermometry::PartnerCations::Ca,
                             &thermometry::PartnerCations::Na, &thermometry::PartnerCations::K})
      apfu(field);
    b.text(x ? std::string(thermometry::ferric_iron_method_text(r.partner.method)) : std::string());
    b.text(r.partner.identified ? r.partner.note : std::string());
    b.number(r.lnKD);
    b.text(r.note);
    std::string flags;
    for (const PartnerMineral m : minerals)
      for (int i = 0; i < thermometry::calibrations_per_pair; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool own = m == r.mineral && !std::isnan(r.celsius[k]);
        b.number(own ? r.celsius[k] : NAN);
        if (own && r.flags[k]) add_range_flag(flags, temperature_name(m, i), *r.flags[k]);
      }
    b.text(std::move(flags));
    b.next_row();
  }
  return t;
}

TidyTable tidy_pair_summary(const std::vector<PairSummaryRow>& rows) {
  TidyTable t;
  TableBuilder b(t);
  using K = TidyKind;
  for (const char* name : {"sample", "mineral", "calibration", "temperature"}) b.column(name, K::text);
  for (const char* name : {"pairs", "pairs_with_T", "pairs_without_P", "T_median", "T_min", "T_max"})
    b.column(name, K::number);
  for (const PairSummaryRow& r : rows) {
    b.text(r.sample);
    b.text(std::string(mineral_abbreviation(r.mineral)));
    b.text(std::string(r.code));
    std::string column;
    for (int i = 0; i < thermometry::calibrations_per_pair; ++i)
      if (calibration_range(r.mineral, i).code == r.code) column = temperature_name(r.mineral, i);
    b.text(std::move(column));
    b.number(r.pairs);
    b.number(r.with_temperature);
    b.number(r.without_pressure);
    b.number(r.median);
    b.number(r.min);
    b.number(r.max);
    b.next_row();
  }
  return t;
}

namespace {

std::string_view uncertain_kind_name(UncertainQuantity kind) {
  switch (kind) {
    case UncertainQuantity::formula: return "formula";
    case UncertainQuantity::ferric_ratio: return "ferric_ratio";
    case UncertainQuantity::end_member: return "end_member";
    case UncertainQuantity::garnet_fraction: return "garnet_fraction";
    case UncertainQuantity::lnKD: return "lnKD";
    case UncertainQuantity::temperature: return "temperature";
    case UncertainQuantity::group: return "group";
    case UncertainQuantity::species: return "species";
  }
  return {};
}

std::optional<PartnerMineral> mineral_named(std::string_view text) {
  for (const PartnerMineral m : minerals)
    if (text == mineral_abbreviation(m)) return m;
  return std::nullopt;
}

// The tidy name of a report row's quantity. A temperature's calibration is named by its code and its pair's
// mineral: that of the pair ("Bt G-12_bt1"), else of the ln KD row its ten temperatures follow.
std::string uncertain_quantity_name(const UncertaintyRow& r, std::optional<PartnerMineral>& mineral) {
  using enum UncertainQuantity;
  switch (r.kind) {
    case formula: {
      if (r.quantity == "Total (apfu)") return "total_apfu";
      for (const std::string_view site : {"Z", "Y", "X"})
        if (r.quantity == "Total " + std::string(site)) return std::string(site) + "_total";
      std::string name;
      for (const char ch : r.quantity)
        if (ch != '+') name += ch;
      return name + "_apfu";
    }
    case ferric_ratio: return "Fe3_ratio";
    case end_member: return r.quantity;
    case garnet_fraction:
      if (r.quantity == "Mg#") return "MgNumber";
      if (r.quantity == "XCa'") return "XCaPrime";
      return r.quantity;
    case lnKD: {
      const std::size_t dash = r.quantity.rfind('-');
      mineral = mineral_named(std::string_view(r.quantity).substr(dash == std::string::npos ? 0 : dash + 1));
      return mineral ? std::string(mineral_abbreviation(*mineral)) + "_lnKD" : r.quantity;
    }
    case temperature: {
      if (const auto m = mineral_named(std::string_view(r.pair).substr(0, r.pair.find(' ')))) mineral = m;
      if (mineral)
        for (int i = 0; i < thermometry::calibrations_per_pair; ++i)
          if (calibration_range(*mineral, i).code == r.quantity)
            return std::string(temperature_name(*mineral, i));
      return "T_" + r.quantity;
    }
    case group: return "group";
    case species: return "species";
  }
  return r.quantity;
}

}  // namespace

TidyTable tidy_uncertainty(const UncertaintyReport& report) {
  TidyTable t;
  TableBuilder b(t);
  using K = TidyKind;
  b.column("row", K::number);
  for (const char* name : {"analysis", "pair", "kind", "quantity", "name"}) b.column(name, K::text);
  for (const char* name :
       {"value", "median", "sd", "p2_5", "p97_5", "valid", "share", "scatter_minus", "scatter_plus", "draws"})
    b.column(name, K::number);
  b.column("seed", K::text);  // a 64-bit number, beyond what a double holds exactly
  b.column("sigma_source", K::text);
  std::optional<PartnerMineral> mineral;
  for (const UncertaintyRow& r : report.rows) {
    b.number(r.row);
    b.text(r.analysis);
    b.text(r.pair);
    b.text(std::string(uncertain_kind_name(r.kind)));
    b.text(uncertain_quantity_name(r, mineral));
    b.text(r.kind == UncertainQuantity::group || r.kind == UncertainQuantity::species ? r.quantity
                                                                                      : std::string());
    for (const double x : {r.deterministic, r.median, r.sd, r.p2_5, r.p97_5, static_cast<double>(r.valid),
                           r.share, r.scatter_minus, r.scatter_plus, static_cast<double>(report.draws)})
      b.number(x);
    b.text(std::to_string(report.seed));
    b.text(report.sigma_source);
    b.next_row();
  }
  return t;
}

std::string tidy_columns_markdown() {
  std::string out =
      "| Name | Unit | Kind | Results heading | Meaning |\n"
      "|---|---|---|---|---|\n";
  for (const TidyColumn& c : tidy_columns()) {
    const std::string heading =
        c.results_column >= 0
            ? std::string(results_columns[static_cast<std::size_t>(c.results_column)].heading)
            : std::string();
    std::string escaped;
    for (const char ch : heading) {
      if (ch == '|' || ch == '[' || ch == ']') escaped += '\\';
      escaped += ch;
    }
    out += "| `" + std::string(c.name) + "` | " + std::string(c.unit) + " | " +
           (c.kind == TidyKind::text ? "text" : "number") + " | " + escaped + " | " + std::string(c.meaning) +
           " |\n";
  }
  return out;
}

}  // namespace kolbex::results
