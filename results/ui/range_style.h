#pragma once

#include <QColor>

namespace kolbex::results {

// The background of a temperature beyond its calibration's published range (or at a pressure it was never
// calibrated at): a pale violet, apart from the warning colour of a doubtful analysis, drawn with an
// italic figure so that it shows without colour too.
inline QColor outside_range_background() { return QColor(226, 214, 246); }

}  // namespace kolbex::results
