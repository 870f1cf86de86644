#include "results/ui/picture_export.h"

#include <QDir>
#include <QFileInfo>

namespace kolbex::results {

void export_picture(QWidget* parent, shell::Desktop& desktop, const QString& filter, const QString& extension,
                    const QString& suggested, const QString& what,
                    const std::function<bool(const QString&)>& write) {
  QString name = desktop.files.saveFileName(parent, filter, suggested);
  if (name.isEmpty()) return;
  if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + extension;
  if (write(name)) return;
  const QFileInfo where(name);
  const QString reason = !where.dir().exists() ? QStringLiteral("the folder does not exist")
                         : !QFileInfo(where.absolutePath()).isWritable()
                             ? QStringLiteral("the folder cannot be written to")
                             : QStringLiteral("the file cannot be written");
  desktop.messages.show(parent, QStringLiteral("The %1 could not be written to ").arg(what) + name, reason);
}

}  // namespace kolbex::results
