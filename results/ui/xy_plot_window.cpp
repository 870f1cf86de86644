#include "results/ui/xy_plot_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/number_format.h"
#include "shell/ui/qt_text.h"

namespace kolbex::results {
namespace {

// The results headings mark their blocks with brackets, the closing one followed by the block's unit or
// site ("[Si", "Mg", "Total]Z"; "[TRG74", "TN09]oC)Grt-Cpx"): a column is named by its heading and its
// block's ("Si (Z)", "TN09 (°C, Grt-Cpx)"), and one name that still recurs gets its column number.
QStringList column_names(const ResultsTable& table, const std::vector<int>& columns) {
  std::vector<QString> block(static_cast<std::size_t>(table.C()));
  QString unit;
  for (int c = table.C() - 1; c >= 1; --c) {
    const QString h = shell::qt_text(table.cell_text(1, c));
    if (const qsizetype close = h.indexOf(u']'); close >= 0) {
      QStringList parts;
      for (const QString& part :
           h.mid(close + 1).split(QRegularExpression(QStringLiteral("[()]")), Qt::SkipEmptyParts))
        parts << (part == QStringLiteral("oC") ? QStringLiteral("°C") : part.trimmed());
      unit = parts.join(QStringLiteral(", "));
    }
    block[static_cast<std::size_t>(c)] = unit;
    if (h.startsWith(u'[')) unit.clear();
  }
  QStringList names;
  for (const int c : columns) {
    QString h = shell::qt_text(table.cell_text(1, c));
    if (const qsizetype close = h.indexOf(u']'); close >= 0) h.truncate(close);
    h = h.remove(u'[').simplified();
    if (h.isEmpty()) h = QStringLiteral("column %1").arg(c);
    const QString& u = block[static_cast<std::size_t>(c)];
    names << (u.isEmpty() ? h : h + QStringLiteral(" (") + u + u')');
  }
  for (qsizetype i = 0; i < names.size(); ++i)
    if (names.count(names[i]) > 1) {
      const QString repeated = names[i];
      for (qsizetype j = i; j < names.size(); ++j)
        if (names[j] == repeated)
          names[j] += QStringLiteral(" - column %1").arg(columns[static_cast<std::size_t>(j)]);
    }
  return names;
}

}  // namespace

XyPlotWindow::XyPlotWindow(const ResultsTable& table, const std::function<std::string(int)>& sample_of_row,
                           std::filesystem::path folder, shell::Desktop& desktop, QWidget* parent)
    : PlotWindow(QStringLiteral("X-Y Plot"), std::move(folder), desktop, parent) {
  setObjectName(QStringLiteral("xyPlotWindow"));
  const int last = table.R();
  for (int c = 1; c < table.C(); ++c) {
    bool numeric = false;
    for (int r = 2; r < last && !numeric; ++r)
      numeric = shell::formatted_number(table.cell_text(r, c)).has_value();
    if (!numeric) continue;
    columns_.push_back(c);
  }
  headings_ = column_names(table, columns_);
  for (int r = 2; r < last; ++r) {
    Row row{sample_of_row(r), std::string(table.cell_text(r, 0)), {}};
    for (const int c : columns_)
      row.values.push_back(
          shell::formatted_number(table.cell_text(r, c)).value_or(std::numeric_limits<double>::quiet_NaN()));
    rows_.push_back(std::move(row));
  }
  const auto box = [&](const QString& label, const char* name) {
    choices()->addWidget(new QLabel(label));
    auto* b = new QComboBox;
    b->setObjectName(QString::fromLatin1(name));
    b->addItems(headings_);
    b->setMaxVisibleItems(25);
    choices()->addWidget(b);
    return b;
  };
  x_box_ = box(QStringLiteral(" X: "), "xColumn");
  y_box_ = box(QStringLiteral("  Y: "), "yColumn");
  by_sample_ = new QCheckBox(QStringLiteral("Colour by sample"));
  by_sample_->setObjectName(QStringLiteral("bySample"));
  by_sample_->setChecked(true);
  choices()->addWidget(by_sample_);
  if (headings_.size() > 1) y_box_->setCurrentIndex(1);
  for (QComboBox* b : {x_box_, y_box_})
    connect(b, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
  connect(by_sample_, &QCheckBox::toggled, this, [this] { redraw(); });
  redraw();
}

void XyPlotWindow::choose(int x_column, int y_column) {
  const auto index = [this](int column) {
    const auto at = std::find(columns_.begin(), columns_.end(), column);
    return at == columns_.end() ? -1 : static_cast<int>(at - columns_.begin());
  };
  x_box_->setCurrentIndex(index(x_column));
  y_box_->setCurrentIndex(index(y_column));
}

void XyPlotWindow::redraw() {
  const int x = x_box_->currentIndex(), y = y_box_->currentIndex();
  if (x < 0 || y < 0) {
    PlotPicture empty;
    empty.title = QStringLiteral("X-Y plot");
    empty.note = columns_.empty() ? QStringLiteral("No numeric results column: calculate first.")
                                  : QStringLiteral("Choose two columns.");
    empty.panels.resize(1);
    view().setPicture(empty);
    return;
  }
  std::vector<XyPoint> points;
  int left_out = 0;
  for (const Row& row : rows_) {
    const double vx = row.values[static_cast<std::size_t>(x)], vy = row.values[static_cast<std::size_t>(y)];
    if (std::isfinite(vx) && std::isfinite(vy))
      points.push_back({vx, vy, row.sample, row.label});
    else
      ++left_out;
  }
  view().setPicture(xy_picture(headings_[x], headings_[y], points, by_sample_->isChecked(), left_out));
  setWindowTitle(QStringLiteral("X-Y Plot - ") + headings_[y] + QStringLiteral(" against ") + headings_[x]);
}

QString XyPlotWindow::fileStem() const {
  QString stem = QStringLiteral("xy_") + y_box_->currentText() + QStringLiteral("_") + x_box_->currentText();
  for (QChar& c : stem)
    if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
  return stem;
}

}  // namespace kolbex::results
