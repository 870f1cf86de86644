#pragma once

#include <QString>

class QStatusBar;

namespace kolbex::shell {

// A message in a window's status bar that may be longer than the bar: its whole text, or `detail` when
// given (one line each, say), is the bar's tooltip for as long as the message shows, and goes with it
// when another message replaces it or it is cleared. `timeout` in milliseconds, 0 for none.
void show_status_message(QStatusBar& bar, const QString& message, const QString& detail = {},
                         int timeout = 0);

}  // namespace kolbex::shell
