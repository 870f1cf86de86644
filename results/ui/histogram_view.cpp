#include "results/ui/histogram_view.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSvgGenerator>
#include <QToolBar>

#include <algorithm>
#include <cmath>

#include "results/ui/picture_export.h"
#include "shell/ui/grid_view.h"

namespace kolbex::results {
namespace {

// Text sized in device pixels (a size for a 96 dpi screen), so that it keeps its proportion to the plot
// on the screen, in an image and in an SVG alike.
QFont plot_font(const QPainter& p, double pixels, bool bold = false) {
  const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
  return shell::narrow_font(pixels * 72.0 / (dpi > 0 ? dpi : 96), bold);
}

// A tick step of 1, 2 or 5 times a power of ten giving about `ticks` intervals over `span`.
double tick_step(double span, int ticks) {
  const double raw = span / ticks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * power >= raw) return m * power;
  return 10 * power;
}

// A tick label with the decimals its step needs, "-0" written as "0".
QString tick_text(double value, double step) {
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 8);
  if (std::abs(value) < step * 1e-6) value = 0;
  return QString::number(value, 'f', decimals);
}

double quantile_of_sorted(const std::vector<double>& sorted, double q) {
  const double at = q * static_cast<double>(sorted.size() - 1);
  const auto i = static_cast<std::size_t>(at);
  if (i + 1 >= sorted.size()) return sorted.back();
  return sorted[i] + (at - static_cast<double>(i)) * (sorted[i + 1] - sorted[i]);
}

const QColor bar_colour(120, 150, 200);
const QColor deterministic_colour(200, 30, 30);
const QColor median_colour(20, 20, 20);
const QColor interval_colour(90, 90, 90);

}  // namespace

HistogramBins histogram_bins(const std::vector<double>& values, double also_include) {
  HistogramBins bins;
  if (values.empty()) return bins;
  std::vector<double> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  double low = sorted.front(), high = sorted.back();
  if (high == low) {
    // Every draw the same: one bin a thousandth of the value wide (or 1e-9 about 0) around it.
    const double half = std::max(std::abs(low) * 5e-4, 5e-10);
    bins.low = low - half;
    bins.width = 2 * half;
    bins.counts = {static_cast<int>(sorted.size())};
  } else {
    const double n = static_cast<double>(sorted.size());
    const double iqr = quantile_of_sorted(sorted, 0.75) - quantile_of_sorted(sorted, 0.25);
    const double fd = 2 * iqr / std::cbrt(n);
    int count = fd > 0 ? static_cast<int>(std::ceil((high - low) / fd)) : 5;
    count = std::clamp(count, 5, 80);
    bins.width = (high - low) / count;
    bins.low = low;
    bins.counts.assign(static_cast<std::size_t>(count), 0);
    for (double v : sorted) {
      const auto k = std::min(static_cast<std::size_t>((v - low) / bins.width), bins.counts.size() - 1);
      ++bins.counts[k];
    }
  }
  // Bins of the same width out to a deterministic value that lies beyond the draws.
  if (std::isfinite(also_include)) {
    while (also_include < bins.low) {
      bins.low -= bins.width;
      bins.counts.insert(bins.counts.begin(), 0);
    }
    while (also_include > bins.low + bins.width * static_cast<double>(bins.counts.size()))
      bins.counts.push_back(0);
  }
  return bins;
}

void paint_histogram(QPainter& p, const QRectF& area, const HistogramData& data) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(area, Qt::white);
  const double unit = std::min(area.width() / 1.5, area.height()) / 100.0;
  const auto font = [&](double size, bool bold = false) { return plot_font(p, size * unit * 4 / 3, bold); };
  p.setPen(Qt::black);

  // Title and subtitle, each on one line, cut with an ellipsis where too long.
  double y = area.top() + 2 * unit;
  for (const auto& [text, size, bold] :
       {std::tuple{data.title, 2.9, true}, std::tuple{data.subtitle, 2.2, false}}) {
    if (text.isEmpty()) continue;
    p.setFont(font(size, bold));
    const QFontMetricsF m(p.font(), p.device());
    const QRectF line(area.left() + 2 * unit, y, area.width() - 4 * unit, m.height());
    p.drawText(line, Qt::AlignHCenter | Qt::AlignTop, m.elidedText(text, Qt::ElideRight, line.width()));
    y += m.height() + unit;
  }

  p.setFont(font(2.2));
  const QFontMetricsF m(p.font(), p.device());
  const int valid = static_cast<int>(data.values.size());
  const QString count_line = data.draws > 0
                                 ? QStringLiteral("%1 valid draws of %2").arg(valid).arg(data.draws)
                                 : QStringLiteral("%1 valid draws").arg(valid);
  if (data.values.empty()) {
    p.drawText(area.adjusted(0, y - area.top(), 0, 0), Qt::AlignCenter,
               count_line + QStringLiteral(": nothing to draw"));
    p.restore();
    return;
  }

  const HistogramBins bins = histogram_bins(data.values, data.deterministic);
  const int peak = *std::max_element(bins.counts.begin(), bins.counts.end());
  const double x_low = bins.low, x_high = bins.low + bins.width * static_cast<double>(bins.counts.size());
  const double y_step = tick_step(std::max(peak, 1), 5);
  const double y_high = std::ceil(peak / y_step) * y_step;

  // The frame: room on the left for the count labels, below for the value labels, above for the legend.
  const double left = area.left() + m.horizontalAdvance(QString::number(y_high)) + 6 * unit;
  const double right = area.right() - 4 * unit;
  const double legend_height = m.height() + unit;
  const double top = y + legend_height + 2 * unit;
  const double bottom = area.bottom() - 2 * m.height() - 4 * unit;
  const QRectF frame(QPointF(left, top), QPointF(right, bottom));
  const auto to_x = [&](double v) { return left + (v - x_low) / (x_high - x_low) * frame.width(); };
  const auto to_y = [&](double c) { return bottom - c / y_high * frame.height(); };

  // Bars.
  p.setPen(QPen(bar_colour.darker(140), 0.6));
  p.setBrush(bar_colour);
  for (std::size_t k = 0; k < bins.counts.size(); ++k) {
    if (bins.counts[k] == 0) continue;
    const double a = to_x(bins.low + bins.width * static_cast<double>(k));
    const double b = to_x(bins.low + bins.width * static_cast<double>(k + 1));
    p.drawRect(QRectF(QPointF(a, to_y(bins.counts[k])), QPointF(b, bottom)));
  }
  p.setBrush(Qt::NoBrush);

  // Axes and ticks.
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(frame.bottomLeft(), frame.bottomRight());
  p.drawLine(frame.bottomLeft(), frame.topLeft());
  for (double c = 0; c <= y_high + y_step * 1e-9; c += y_step) {
    const double at = to_y(c);
    p.drawLine(QPointF(left - unit, at), QPointF(left, at));
    p.drawText(QRectF(area.left(), at - m.height() / 2, left - area.left() - 1.5 * unit, m.height()),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(c));
  }
  const double x_step = tick_step(x_high - x_low, std::max(3, static_cast<int>(frame.width() / (18 * unit))));
  for (double v = std::ceil(x_low / x_step) * x_step; v <= x_high + x_step * 1e-9; v += x_step) {
    const double at = to_x(v);
    p.drawLine(QPointF(at, bottom), QPointF(at, bottom + unit));
    const QString text = tick_text(v, x_step);
    const double w = m.horizontalAdvance(text) + 2;
    p.drawText(QRectF(at - w / 2, bottom + 1.5 * unit, w, m.height()), Qt::AlignCenter, text);
  }
  p.drawText(QRectF(left, bottom + 2 * unit + m.height(), frame.width(), m.height()), Qt::AlignCenter,
             count_line);

  // The marks, each a vertical line over the whole frame, and their legend above it.
  struct Mark {
    double value;
    QColor colour;
    Qt::PenStyle style;
    QString name;
  };
  const Mark marks[] = {
      {data.deterministic, deterministic_colour, Qt::SolidLine, QStringLiteral("calculated")},
      {data.median, median_colour, Qt::DashLine, QStringLiteral("median")},
      {data.p025, interval_colour, Qt::DotLine, QStringLiteral("2.5 % and 97.5 %")},
      {data.p975, interval_colour, Qt::DotLine, QString()},
  };
  const auto number = [&](double v) { return tick_text(v, x_step / 100); };
  QString texts[4];
  for (int k = 0; k < 4; ++k) {
    const Mark& mark = marks[k];
    if (mark.name.isEmpty()) continue;
    texts[k] = mark.name;
    if (k == 2 && std::isfinite(data.p025) && std::isfinite(data.p975))
      texts[k] += QStringLiteral(": %1 to %2").arg(number(data.p025), number(data.p975));
    else if (k != 2 && std::isfinite(mark.value))
      texts[k] += u' ' + number(mark.value);
  }
  // The legend on one line over the frame, its font smaller where the line would be too long.
  QFont legend_font = p.font();
  const auto legend_width = [&](const QFontMetricsF& lm) {
    double w = 0;
    for (const QString& text : texts)
      if (!text.isEmpty()) w += 11 * unit + lm.horizontalAdvance(text) + 2;
    return w;
  };
  if (const double w = legend_width(m); w > right - left)
    legend_font.setPointSizeF(std::max(1.0, legend_font.pointSizeF() * (right - left) / w * 0.98));
  const QFontMetricsF lm(legend_font, p.device());
  double legend_x = left;
  const double legend_y = y + unit + m.height() / 2;
  for (int k = 0; k < 4; ++k) {
    const Mark& mark = marks[k];
    const QPen pen(mark.colour, mark.style == Qt::SolidLine ? 2.0 : 1.5, mark.style);
    if (std::isfinite(mark.value)) {
      p.setPen(pen);
      const double at = to_x(mark.value);
      p.drawLine(QPointF(at, top), QPointF(at, bottom));
    }
    if (texts[k].isEmpty()) continue;
    p.setPen(pen);
    p.drawLine(QPointF(legend_x, legend_y), QPointF(legend_x + 6 * unit, legend_y));
    p.setPen(Qt::black);
    p.setFont(legend_font);
    const double w = lm.horizontalAdvance(texts[k]) + 2;
    p.drawText(QRectF(legend_x + 7 * unit, legend_y - lm.height() / 2, w, lm.height()), Qt::AlignVCenter,
               texts[k]);
    legend_x += 11 * unit + w;
  }
  p.restore();
}

QImage histogram_image(const HistogramData& data, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  paint_histogram(painter, QRectF(QPointF(0, 0), QSizeF(size)), data);
  return image;
}

bool write_histogram_png(const QString& path, const HistogramData& data) {
  return histogram_image(data, QSize(1200, 800)).save(path, "PNG");
}

bool write_histogram_svg(const QString& path, const HistogramData& data) {
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(900, 600));
  svg.setViewBox(QRect(0, 0, 900, 600));
  svg.setTitle(data.title);
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  paint_histogram(painter, QRectF(0, 0, 900, 600), data);
  return painter.end();
}

HistogramView::HistogramView(HistogramData data, QWidget* parent) : QWidget(parent), data_(std::move(data)) {
  setMinimumSize(360, 240);
}

void HistogramView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint_histogram(painter, QRectF(rect()), data_);
}

HistogramWindow::HistogramWindow(HistogramData data, shell::Desktop& desktop, QString folder, QString stem,
                                 QWidget* parent)
    : QMainWindow(parent), desktop_(desktop), folder_(std::move(folder)), stem_(std::move(stem)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Histogram - ") + data.title);
  view_ = new HistogramView(std::move(data), this);
  setCentralWidget(view_);
  QMenu* menu = menuBar()->addMenu(QStringLiteral("Histogram"));
  QToolBar* bar = addToolBar(QStringLiteral("Histogram"));
  const auto command = [&](const QString& text, const char* name, auto handler) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    bar->addAction(action);
    connect(action, &QAction::triggered, this, handler);
  };
  command(QStringLiteral("Export PNG..."), "exportPng", [this] {
    exportWith(QStringLiteral("PNG image (*.png)|*.png"), QStringLiteral("png"), &HistogramWindow::exportPng);
  });
  command(QStringLiteral("Export SVG..."), "exportSvg", [this] {
    exportWith(QStringLiteral("SVG drawing (*.svg)|*.svg"), QStringLiteral("svg"),
               &HistogramWindow::exportSvg);
  });
  menu->addSeparator();
  command(QStringLiteral("Close"), "closeHistogram", [this] { close(); });
  shell::fit_to_screen(*this, QSize(760, 560));
}

bool HistogramWindow::exportPng(const QString& path) { return write_histogram_png(path, view_->data()); }
bool HistogramWindow::exportSvg(const QString& path) { return write_histogram_svg(path, view_->data()); }

void HistogramWindow::exportWith(const QString& filter, const QString& extension,
                                 bool (HistogramWindow::*write)(const QString&)) {
  export_picture(this, desktop_, filter, extension,
                 QDir(folder_).filePath(stem_ + QLatin1Char('.') + extension), QStringLiteral("histogram"),
                 [this, write](const QString& name) { return (this->*write)(name); });
}

}  // namespace kolbex::results
