#include "thermometry/calibration_ranges.h"

#include <charconv>
#include <cmath>

namespace kolbex::thermometry {

RangeComposition garnet_composition(const GarnetFractions& g) {
  RangeComposition c;
  c.XMg = g.XMg, c.XFe = g.XFe, c.XCa = g.XCa, c.XMn = g.XMn, c.MgNumber = g.MgNumber,
  c.XCaPrime = g.XCaPrime;
  return c;
}

std::string_view quantity_name(Quantity quantity) {
  switch (quantity) {
    case Quantity::none: return "";
    case Quantity::T: return "T";
    case Quantity::P: return "P";
    case Quantity::XCa: return "garnet XCa";
    case Quantity::XCaPrime: return "garnet XCa'";
    case Quantity::XMn: return "garnet XMn";
    case Quantity::XFe: return "garnet XFe";
    case Quantity::MgNumber: return "garnet Mg#";
    case Quantity::pyrope_percent: return "garnet Mg";
    case Quantity::CaMn: return "garnet (Ca+Mn)/(Ca+Mn+Fe+Mg)";
    case Quantity::AlTi_bt: return "biotite (Al(VI)+Ti)/(Al(VI)+Ti+Fe+Mg)";
    case Quantity::Mg_percent_bt: return "biotite Mg";
  }
  return "";
}

namespace {

// The value a limit is checked against, in its units; NaN when unknown.
double value_of(Quantity quantity, double celsius, double kbar, const RangeComposition& c) {
  switch (quantity) {
    case Quantity::none: break;
    case Quantity::T: return celsius;
    case Quantity::P: return kbar;
    case Quantity::XCa: return c.XCa;
    case Quantity::XCaPrime: return c.XCaPrime;
    case Quantity::XMn: return c.XMn;
    case Quantity::XFe: return c.XFe;
    case Quantity::MgNumber: return c.MgNumber;
    case Quantity::pyrope_percent: return 100 * c.XMg;
    case Quantity::CaMn: return c.XCa + c.XMn;
    case Quantity::AlTi_bt: return c.AlTi_bt;
    case Quantity::Mg_percent_bt: return 100 * c.MgNumber_bt;
  }
  return unbounded;
}

bool passes(const Limit& l, double value) {
  const double slack = l.basis == Basis::fixed_pressure ? pressure_tolerance_kbar : 0;
  return (is_unbounded(l.min) || value >= l.min - slack) && (is_unbounded(l.max) || value <= l.max + slack);
}

RangeFlagKind kind_beyond(const Limit& l) {
  switch (l.basis) {
    case Basis::data_set: return RangeFlagKind::outside_calibration;
    case Basis::domain: return RangeFlagKind::outside_domain;
    case Basis::fixed_pressure: return RangeFlagKind::pressure_extrapolated;
  }
  return RangeFlagKind::outside_calibration;
}

}  // namespace

std::optional<RangeFlag> range_flag(const CalibrationRange& range, double celsius, double kbar,
                                    const RangeComposition& composition) {
  if (std::isnan(celsius)) return std::nullopt;
  if (!has_published_range(range)) return RangeFlag{RangeFlagKind::no_published_range};
  RangeFlag flag{RangeFlagKind::inside};
  for (const Limit& l : range.limits) {
    if (l.quantity == Quantity::none) break;
    const double value = value_of(l.quantity, celsius, kbar, composition);
    if (std::isnan(value) || passes(l, value)) continue;
    // Strictly more serious only: among equals the first limit of the row is named.
    if (const RangeFlagKind kind = kind_beyond(l); kind < flag.kind) flag = {kind, &l, value};
  }
  return flag;
}

std::string range_flag_text(const RangeFlag& flag) {
  const std::string limit = flag.limit ? std::string(quantity_name(flag.limit->quantity)) : std::string();
  switch (flag.kind) {
    case RangeFlagKind::outside_calibration: return "outside calibration: " + limit;
    case RangeFlagKind::outside_domain: return "outside domain: " + limit;
    case RangeFlagKind::pressure_extrapolated: return "pressure extrapolated";
    case RangeFlagKind::inside: return "inside";
    case RangeFlagKind::no_published_range: return "no published range";
  }
  return {};
}

namespace {

// A bound as the publication gives it: the shortest text that reads back as the same double ("0.2",
// "2.07", "1740").
void append_bound(std::string& out, double x) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  out.append(buffer, end);
}

// A calculated value with at most `decimals` decimals, trailing zeros dropped ("845", "0.52", "6").
void append_value(std::string& out, double x, int decimals) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals).ptr;
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  if (text == "-0") text = "0";
  out += text;
}

// More decimals than `decimals` where fewer would show `value` equal to the `bound` it passed: "T 800.3
// °C is above 800 °C", not "T 800 °C is above 800 °C".
int decimals_beyond(double value, double bound, int decimals) {
  for (; decimals < 6; ++decimals) {
    const double scale = std::pow(10.0, decimals);
    if (std::round(value * scale) / scale != bound) break;
  }
  return decimals;
}

std::string_view unit_of(Quantity quantity) {
  switch (quantity) {
    case Quantity::T: return " °C";
    case Quantity::P: return " kbar";
    case Quantity::pyrope_percent:
    case Quantity::Mg_percent_bt: return " mol %";
    default: return "";
  }
}

int decimals_of(Quantity quantity) {
  switch (quantity) {
    case Quantity::T: return 0;
    case Quantity::P: return 2;
    case Quantity::pyrope_percent:
    case Quantity::Mg_percent_bt: return 1;
    default: return 3;
  }
}

const Limit* limit_of(const CalibrationRange& range, Quantity quantity) {
  for (const Limit& l : range.limits)
    if (l.quantity == quantity) return &l;
  return nullptr;
}

// "550–800 °C", "2.07 and 6 kbar", "≤ 0.2", "≥ 0.4".
void append_limit(std::string& out, const Limit& l) {
  if (is_unbounded(l.min)) {
    out += "≤ ";
    append_bound(out, l.max);
  } else if (is_unbounded(l.max)) {
    out += "≥ ";
    append_bound(out, l.min);
  } else {
    append_bound(out, l.min);
    if (l.max != l.min) {
      out += l.basis == Basis::fixed_pressure ? " and " : "–";
      append_bound(out, l.max);
    }
  }
  out += unit_of(l.quantity);
}

// "calibrated 550–800 °C at 2.07 kbar", "stated for 590–840 °C, 3–7.5 kbar". Every published range has
// a temperature limit.
void append_conditions(std::string& out, const CalibrationRange& range) {
  const Limit& T = *limit_of(range, Quantity::T);
  out += T.basis == Basis::domain ? "stated for " : "calibrated ";
  append_limit(out, T);
  if (const Limit* P = limit_of(range, Quantity::P)) {
    out += P->basis == Basis::fixed_pressure ? " at " : ", ";
    append_limit(out, *P);
  }
}

void append_verdict(std::string& out, const RangeFlag& flag) {
  if (flag.kind == RangeFlagKind::inside) {
    out += "inside";
    return;
  }
  const Limit& l = *flag.limit;
  if (flag.kind == RangeFlagKind::outside_domain) out += "outside its stated domain, ";
  const bool above = !is_unbounded(l.max) && flag.value > l.max;
  const double slack = flag.kind == RangeFlagKind::pressure_extrapolated ? pressure_tolerance_kbar : 0;
  const double bound = above ? l.max + slack : l.min - slack;
  out += quantity_name(l.quantity);
  out += ' ';
  append_value(out, flag.value, decimals_beyond(flag.value, bound, decimals_of(l.quantity)));
  out += unit_of(l.quantity);
  if (flag.kind == RangeFlagKind::pressure_extrapolated) {
    out += " is more than ";
    append_bound(out, pressure_tolerance_kbar);
    out += " kbar from ";
    append_limit(out, l);
    return;
  }
  out += above ? " is above " : " is below ";
  append_bound(out, above ? l.max : l.min);
  out += unit_of(l.quantity);
}

}  // namespace

namespace {

void append_scatter(std::string& out, const CalibrationRange& range) {
  if (is_unbounded(range.scatter_minus)) return;
  out += "; quoted scatter ";
  if (range.scatter_minus == range.scatter_plus) {
    out += "±";
    append_bound(out, range.scatter_plus);
  } else {
    out += "−";
    append_bound(out, range.scatter_minus);
    out += "/+";
    append_bound(out, range.scatter_plus);
  }
  out += " °C";
}

}  // namespace

std::string range_description(const CalibrationRange& range) {
  std::string out(range.citation);
  out += ": ";
  if (!has_published_range(range)) {
    out += "no published range";
    return out;
  }
  append_conditions(out, range);
  for (const Limit& l : range.limits) {
    if (l.quantity == Quantity::none || l.quantity == Quantity::T || l.quantity == Quantity::P) continue;
    out += "; ";
    out += quantity_name(l.quantity);
    out += ' ';
    append_limit(out, l);
  }
  append_scatter(out, range);
  return out;
}

std::string range_tooltip(const CalibrationRange& range, const RangeFlag& flag) {
  std::string out(range.citation);
  out += ": ";
  if (flag.kind == RangeFlagKind::no_published_range) {
    out += "no published range";
    return out;
  }
  append_conditions(out, range);
  out += "; ";
  append_verdict(out, flag);
  append_scatter(out, range);
  return out;
}

}  // namespace kolbex::thermometry
