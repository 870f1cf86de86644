#pragma once

#include <string_view>

namespace kolbex::engine {

// The numeric reading of an analysis cell.
//
// Spaces, tabs and line feeds anywhere in the text are ignored. The value is the longest leading part
// of what remains that forms a number: an optional sign, digits with at most one "." as decimal point
// and an optional exponent ("E" or "D" in either case, optional sign, digits). A text starting with
// "&H" or "&O" (either case) is an unsigned hexadecimal or octal integer. Reading stops at the first
// character that cannot continue the number. A text with no leading number, an empty text and a number
// beyond the range of a double read 0. The decimal point is always "." whatever the locale, so "1,5"
// reads 1. Never fails.
double cell_value(std::string_view text);

// How the text of a number cell stands to what cell_value reads from it, so that a window can mark a
// cell whose reading may surprise; the reading itself is the same for every kind.
enum class CellReading {
  // Empty, or the whole text, blanks (space, TAB, LF) around it aside, one decimal number as a
  // spreadsheet writes it: an optional sign, digits with at most one "." as decimal mark, an optional
  // exponent "E" or "e" with an optional sign and digits, no blank inside, within the range of a
  // double. cell_value reads exactly that number.
  plain,
  // A deliberate mark of no value, which reads 0: "-", a dash, "n.d.", "nd", "bdl", "b.d.l.", "bd",
  // "n/a", "na", "tr", "<dl", "<lod", or "<" and a number ("<0.01", "< 0,05"), in either case.
  marker,
  // Anything else, where cell_value reads only part of the text or something other than what is
  // written: "36,5" reads 36, "0.280.9" 0.28, "0.75abc" 0.75, "36 5" 365, "1D2" 100, "&H1F" 31,
  // "1e400" 0.
  not_plain,
};

// Never fails, allocates nothing.
CellReading cell_reading(std::string_view text);

}  // namespace kolbex::engine
