#pragma once

#include <QString>

#include <functional>

#include "shell/ui/desktop.h"

class QWidget;

namespace kolbex::results {

// Exports a picture (a diagram, a plot, a histogram) to a file the user names: the desktop's save dialog
// with `filter`, suggesting `suggested`; a name typed without an extension gets `extension`; `write`
// writes it. When it cannot be written a message says why: "The diagram could not be written to NAME"
// (`what` "diagram"), the folder missing, not writable, or the file itself.
void export_picture(QWidget* parent, shell::Desktop& desktop, const QString& filter, const QString& extension,
                    const QString& suggested, const QString& what,
                    const std::function<bool(const QString&)>& write);

}  // namespace kolbex::results
