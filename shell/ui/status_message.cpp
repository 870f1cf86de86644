#include "shell/ui/status_message.h"

#include <QStatusBar>

namespace kolbex::shell {

void show_status_message(QStatusBar& bar, const QString& message, const QString& detail, int timeout) {
  // First the message: the change it makes takes away the tooltip of the one it replaces.
  bar.showMessage(message, timeout);
  bar.setToolTip(detail.isEmpty() ? message : detail);
  QObject::connect(
      &bar, &QStatusBar::messageChanged, &bar, [&bar] { bar.setToolTip({}); }, Qt::SingleShotConnection);
}

}  // namespace kolbex::shell
