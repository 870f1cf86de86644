#include "results/ui/xy_plot.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>

#include "shell/ui/grid_view.h"
#include "shell/ui/qt_text.h"

namespace kolbex::results {
namespace {

// Fonts sized in device pixels, as the ternary diagrams' are: `pixels` is a size for a 96 dpi screen.
QFont plot_font(const QPainter& p, double pixels, bool bold = false) {
  const int dpi = p.device() ? p.device()->logicalDpiY() : 96;
  return shell::narrow_font(pixels * 72.0 / (dpi > 0 ? dpi : 96), bold);
}

struct Axis {
  double lo = 0, hi = 1, step = 1;
  std::vector<double> ticks;
  double at(double v, double from, double to) const { return from + (v - lo) / (hi - lo) * (to - from); }
};

// About `wanted` ticks at 1, 2 or 5 times a power of ten, the range widened to whole steps.
Axis nice_axis(double lo, double hi, int wanted, bool whole) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (hi - lo < 1e-12) {
    const double pad = std::max(std::abs(lo) * 0.05, whole ? 1.0 : 0.5);
    lo -= pad, hi += pad;
  }
  const double raw = (hi - lo) / wanted, magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  double step = magnitude;
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if ((step = m * magnitude) >= raw) break;
  if (whole) step = std::max(1.0, std::round(step));
  Axis a;
  a.step = step;
  a.lo = std::floor(lo / step + 1e-9) * step;
  a.hi = std::ceil(hi / step - 1e-9) * step;
  if (a.hi <= a.lo) a.hi = a.lo + step;
  for (double v = a.lo; v <= a.hi + step * 1e-6; v += step)
    a.ticks.push_back(std::abs(v) < step * 1e-9 ? 0 : v);
  return a;
}

QString tick_text(double v, double step) {
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  return QString::number(v, 'f', decimals);
}

bool finite(QPointF q) { return std::isfinite(q.x()) && std::isfinite(q.y()); }

}  // namespace

void paint_plot(QPainter& p, const QRectF& area, const PlotPicture& picture, std::vector<QRectF>* text_boxes,
                std::vector<DrawnPoint>* drawn) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(area, Qt::white);
  if (text_boxes) text_boxes->clear();
  if (drawn) drawn->clear();
  const double unit = std::min(area.width(), area.height()) / 100.0;
  const auto font = [&](double size, bool bold = false) { return plot_font(p, size * 4 / 3, bold); };
  const auto metrics = [&](const QFont& f) { return QFontMetricsF(f, p.device()); };

  // A text in `rect` with `flags`: the font shrinks until the text fits the width, and the text is
  // shortened only if it still does not. Returns the width it took.
  const auto put = [&](QRectF rect, int flags, const QString& text, QFont f) {
    if (text.isEmpty()) return 0.0;
    double width = metrics(f).horizontalAdvance(text) + 1;
    for (int k = 0; k < 8 && width > rect.width() && f.pointSizeF() > 1; ++k) {
      f.setPointSizeF(std::max(1.0, f.pointSizeF() * rect.width() / width * 0.97));
      width = metrics(f).horizontalAdvance(text) + 1;
    }
    const QString shown =
        width > rect.width() ? metrics(f).elidedText(text, Qt::ElideRight, rect.width() - 1) : text;
    p.setFont(f);
    p.drawText(rect, flags, shown);
    if (text_boxes) text_boxes->push_back(p.boundingRect(rect, flags, shown));
    return std::min(width, rect.width());
  };

  const QFont title_font = font(std::max(6.0, 2.6 * unit), true), sub_font = font(std::max(5.0, 1.9 * unit));
  const QFont tick_font = font(std::max(4.0, 1.6 * unit)), caption_font = font(std::max(5.0, 2.0 * unit));
  const QFont legend_font = font(std::max(5.0, 1.8 * unit)), note_font = font(std::max(5.0, 1.7 * unit));
  const double tick_h = metrics(tick_font).height(), caption_h = metrics(caption_font).height();
  const double inner_left = area.left() + unit, inner_right = area.right() - unit;

  double y = area.top() + 1.5 * unit;
  p.setPen(Qt::black);
  for (const auto& [text, f] :
       {std::pair{picture.title, title_font}, std::pair{picture.subtitle, sub_font}}) {
    if (text.isEmpty()) continue;
    const double h = metrics(f).height();
    put(QRectF(inner_left, y, inner_right - inner_left, h), Qt::AlignCenter, text, f);
    y += h;
  }

  // The legend's entries: each series name once, in the order of the panels.
  std::vector<const PlotSeries*> entries;
  for (const PlotPanel& panel : picture.panels)
    for (const PlotSeries& s : panel.series)
      if (!s.name.isEmpty() && std::none_of(entries.begin(), entries.end(),
                                            [&s](const PlotSeries* e) { return e->name == s.name; }))
        entries.push_back(&s);
  const double legend_h = metrics(legend_font).height() * 1.25, marker_r = std::max(2.0, 0.8 * unit);
  double legend_w = 0;
  if (!entries.empty()) {
    legend_w = metrics(legend_font).horizontalAdvance(picture.legend_title);
    for (const PlotSeries* e : entries)
      legend_w = std::max(legend_w, metrics(legend_font).horizontalAdvance(e->name) + 4 * unit);
    legend_w = std::min(legend_w + 2 * unit, area.width() * 0.28);
  }

  const double note_h = metrics(note_font).height();
  const double note_top = area.bottom() - note_h - unit;
  if (!picture.note.isEmpty())
    put(QRectF(inner_left, note_top, inner_right - inner_left, note_h), Qt::AlignCenter, picture.note,
        note_font);

  // The axes: x shared, y per panel.
  double x_lo = INFINITY, x_hi = -INFINITY;
  std::vector<Axis> y_axes;
  for (const PlotPanel& panel : picture.panels) {
    double lo = INFINITY, hi = -INFINITY;
    for (const PlotSeries& s : panel.series)
      for (const QPointF& q : s.points)
        if (finite(q)) {
          x_lo = std::min(x_lo, q.x()), x_hi = std::max(x_hi, q.x());
          lo = std::min(lo, q.y()), hi = std::max(hi, q.y());
        }
    y_axes.push_back(nice_axis(lo, hi, picture.panels.size() > 2 ? 4 : 5, false));
  }
  const Axis x_axis = nice_axis(x_lo, x_hi, 6, picture.whole_x);
  double y_tick_w = 0;
  for (const Axis& a : y_axes)
    for (const double t : a.ticks)
      y_tick_w = std::max(y_tick_w, metrics(tick_font).horizontalAdvance(tick_text(t, a.step)) + 1);
  y_tick_w = std::min(y_tick_w, 12 * unit);

  const double plot_left = inner_left + caption_h + unit + y_tick_w + unit;
  const double plot_right = area.right() - (legend_w > 0 ? legend_w + 3 * unit : 2 * unit);
  const double plot_top = y + 2 * unit;
  const double plot_bottom =
      (picture.note.isEmpty() ? area.bottom() - unit : note_top) - caption_h - tick_h - 1.5 * unit;
  const std::size_t n = std::max<std::size_t>(1, picture.panels.size());
  const double gap = 4 * unit;
  const double panel_h =
      std::max(5.0, (plot_bottom - plot_top - gap * static_cast<double>(n - 1)) / static_cast<double>(n));
  const auto X = [&](double v) { return x_axis.at(v, plot_left, plot_right); };

  for (std::size_t k = 0; k < picture.panels.size(); ++k) {
    const PlotPanel& panel = picture.panels[k];
    const Axis& ya = y_axes[k];
    const double top = plot_top + static_cast<double>(k) * (panel_h + gap), bottom = top + panel_h;
    const auto Y = [&](double v) { return ya.at(v, bottom, top); };
    // The grid, the frame and the y ticks.
    p.setPen(QPen(QColor(225, 225, 225), 0.12 * unit));
    for (const double t : x_axis.ticks) p.drawLine(QPointF(X(t), top), QPointF(X(t), bottom));
    for (const double t : ya.ticks) p.drawLine(QPointF(plot_left, Y(t)), QPointF(plot_right, Y(t)));
    p.setPen(QPen(Qt::black, 0.2 * unit));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(QPointF(plot_left, top), QPointF(plot_right, bottom)));
    p.setPen(QColor(60, 60, 60));
    for (const double t : ya.ticks)
      put(QRectF(plot_left - unit - y_tick_w, Y(t) - tick_h / 2, y_tick_w, tick_h),
          Qt::AlignRight | Qt::AlignVCenter, tick_text(t, ya.step), tick_font);
    // The y caption, turned to read upwards, centred on the panel.
    if (!panel.y_caption.isEmpty()) {
      QFont f = caption_font;
      double width = metrics(f).horizontalAdvance(panel.y_caption) + 1;
      for (int i = 0; i < 8 && width > panel_h && f.pointSizeF() > 1; ++i) {
        f.setPointSizeF(std::max(1.0, f.pointSizeF() * panel_h / width * 0.97));
        width = metrics(f).horizontalAdvance(panel.y_caption) + 1;
      }
      const QString shown = width > panel_h
                                ? metrics(f).elidedText(panel.y_caption, Qt::ElideRight, panel_h - 1)
                                : panel.y_caption;
      width = std::min(width, panel_h);
      const double h = metrics(f).height(), cx = inner_left + caption_h / 2, cy = (top + bottom) / 2;
      p.save();
      p.setPen(Qt::black);
      p.setFont(f);
      p.translate(cx, cy);
      p.rotate(-90);
      p.drawText(QRectF(-width / 2, -h / 2, width, h), Qt::AlignCenter, shown);
      p.restore();
      if (text_boxes) text_boxes->push_back(QRectF(cx - h / 2, cy - width / 2, h, width));
    }
    // The series: lines first, then the markers over them.
    bool any = false;
    p.save();
    p.setClipRect(QRectF(QPointF(plot_left, top), QPointF(plot_right, bottom))
                      .adjusted(-marker_r, -marker_r, marker_r, marker_r));
    for (const PlotSeries& s : panel.series) {
      if (!s.joined) continue;
      p.setPen(QPen(style_colour(s.style), std::max(1.0, 0.3 * unit)));
      for (std::size_t i = 1; i < s.points.size(); ++i)
        if (finite(s.points[i - 1]) && finite(s.points[i]))
          p.drawLine(QPointF(X(s.points[i - 1].x()), Y(s.points[i - 1].y())),
                     QPointF(X(s.points[i].x()), Y(s.points[i].y())));
    }
    for (std::size_t j = 0; j < panel.series.size(); ++j) {
      const PlotSeries& s = panel.series[j];
      for (std::size_t i = 0; i < s.points.size(); ++i) {
        if (!finite(s.points[i])) continue;
        const QPointF at(X(s.points[i].x()), Y(s.points[i].y()));
        draw_marker(p, at, marker_r, s.style);
        any = true;
        if (drawn) drawn->push_back({static_cast<int>(k), static_cast<int>(j), static_cast<int>(i), at});
      }
    }
    p.restore();
    if (!any) {
      p.setPen(QColor(90, 90, 90));
      put(QRectF(plot_left, (top + bottom - caption_h) / 2, plot_right - plot_left, caption_h),
          Qt::AlignCenter, QStringLiteral("No values to plot"), caption_font);
    }
  }

  // The x ticks and caption under the lowest panel.
  const double x_base = plot_top + static_cast<double>(n) * panel_h + static_cast<double>(n - 1) * gap;
  p.setPen(QColor(60, 60, 60));
  const double tick_w =
      std::max(4 * unit, (plot_right - plot_left) / static_cast<double>(x_axis.ticks.size() + 1));
  for (const double t : x_axis.ticks) {
    const double left = std::clamp(X(t) - tick_w / 2, inner_left, inner_right - tick_w);
    put(QRectF(left, x_base + 0.5 * unit, tick_w, tick_h), Qt::AlignCenter, tick_text(t, x_axis.step),
        tick_font);
  }
  p.setPen(Qt::black);
  put(QRectF(plot_left, x_base + 0.5 * unit + tick_h, plot_right - plot_left, caption_h), Qt::AlignCenter,
      picture.x_caption, caption_font);

  // The legend: its title, then a marker and a name per entry, as many as there is room for.
  if (!entries.empty()) {
    const double left = plot_right + 2 * unit, width = inner_right - left;
    double top = plot_top;
    p.setPen(Qt::black);
    if (!picture.legend_title.isEmpty()) {
      put(QRectF(left, top, width, legend_h), Qt::AlignLeft | Qt::AlignVCenter, picture.legend_title,
          font(std::max(5.0, 1.8 * unit), true));
      top += legend_h;
    }
    const auto room = static_cast<std::size_t>(std::max(0.0, std::floor((plot_bottom - top) / legend_h)));
    const std::size_t shown = entries.size() <= room ? entries.size() : (room > 0 ? room - 1 : 0);
    for (std::size_t i = 0; i < shown; ++i) {
      const PlotSeries& s = *entries[i];
      const double cy = top + legend_h * (static_cast<double>(i) + 0.5);
      if (s.joined) {
        p.setPen(QPen(style_colour(s.style), std::max(1.0, 0.3 * unit)));
        p.drawLine(QPointF(left, cy), QPointF(left + 3 * unit, cy));
      }
      draw_marker(p, QPointF(left + 1.5 * unit, cy), marker_r, s.style);
      p.setPen(Qt::black);
      put(QRectF(left + 4 * unit, cy - legend_h / 2, width - 4 * unit, legend_h),
          Qt::AlignLeft | Qt::AlignVCenter, s.name, legend_font);
    }
    if (shown < entries.size() && room > 0)
      put(QRectF(left, top + legend_h * static_cast<double>(shown), width, legend_h),
          Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("+ %1 more").arg(entries.size() - shown),
          legend_font);
  }
  p.restore();
}

QImage plot_image(const PlotPicture& picture, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  paint_plot(painter, QRectF(QPointF(0, 0), QSizeF(size)), picture);
  return image;
}

bool write_plot_png(const QString& path, const PlotPicture& picture) {
  return plot_image(picture, QSize(1500, 1100)).save(path, "PNG");
}

bool write_plot_svg(const QString& path, const PlotPicture& picture) {
  QSvgGenerator svg;
  svg.setFileName(path);
  svg.setSize(QSize(1000, 740));
  svg.setViewBox(QRect(0, 0, 1000, 740));
  svg.setTitle(picture.title);
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  paint_plot(painter, QRectF(0, 0, 1000, 740), picture);
  return painter.end();
}

bool write_plot_pdf(const QString& path, const PlotPicture& picture) {
  QPdfWriter pdf(path);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Landscape);
  pdf.setResolution(300);
  pdf.setTitle(picture.title);
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  paint_plot(painter, QRectF(painter.viewport()), picture);
  return painter.end();
}

PlotPicture xy_picture(const QString& x_caption, const QString& y_caption, const std::vector<XyPoint>& points,
                       bool by_sample, int left_out) {
  PlotPicture picture;
  picture.title = y_caption + QStringLiteral(" against ") + x_caption;
  picture.x_caption = x_caption;
  picture.panels.resize(1);
  picture.panels[0].y_caption = y_caption;
  std::vector<PlotSeries>& series = picture.panels[0].series;
  SamplePalette palette;
  for (const XyPoint& q : points) {
    const std::size_t k = by_sample ? palette.index_of(q.sample) : 0;
    if (k >= series.size()) {
      series.resize(k + 1);
      series[k].style = sample_style(k);
      // One colour needs no legend.
      series[k].name = !by_sample         ? QString()
                       : q.sample.empty() ? QStringLiteral("(no sample)")
                                          : shell::qt_text(q.sample);
    }
    series[k].points.emplace_back(q.x, q.y);
    series[k].labels.push_back(shell::qt_text(q.label));
  }
  if (!by_sample && !series.empty()) series[0].style = {170, 20, 40, MarkerShape::circle};
  picture.legend_title = by_sample ? QStringLiteral("Samples") : QString();
  picture.note =
      QStringLiteral("%1 analyses").arg(points.size()) +
      (by_sample ? QStringLiteral(" of %1 samples").arg(series.size()) : QString()) +
      (left_out > 0 ? QStringLiteral("; %1 without both values left out").arg(left_out) : QString());
  return picture;
}

}  // namespace kolbex::results
