#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

#include "results/sample_colours.h"
#include "results/ui/ternary_plot.h"

class QPainter;

namespace kolbex::results {

// Plots of numbers against numbers, drawn with QPainter alone: the zoning profiles and the X-Y plots of
// two results columns. One picture is one or more panels stacked on a shared x axis, each with its own
// y axis, and a legend of its series at the right.

struct PlotSeries {
  QString name;
  SampleStyle style{};
  std::vector<QPointF> points;  // in data units; a NaN coordinate leaves the point out (and breaks a line)
  std::vector<QString> labels;  // what a pointer on each point shows; may be empty
  bool joined = false;          // points joined by lines in their order
};

struct PlotPanel {
  QString y_caption;
  std::vector<PlotSeries> series;
};

struct PlotPicture {
  QString title, subtitle;
  QString x_caption;
  bool whole_x = false;  // x counts analyses: ticks on whole numbers only
  std::vector<PlotPanel> panels;
  QString legend_title;
  QString note;  // under the plot: what was plotted and what was left out
};

// Where a point was drawn: its panel, series and index, and the position.
struct DrawnPoint {
  int panel, series, index;
  QPointF at;
};

// Draws a picture into `area`. Every text stays inside `area`, a text too long for its place drawn
// smaller; a legend with more entries than room ends in "+ N more". Where each text and point landed goes
// to `text_boxes` and `points`.
void paint_plot(QPainter& painter, const QRectF& area, const PlotPicture& picture,
                std::vector<QRectF>* text_boxes = nullptr, std::vector<DrawnPoint>* points = nullptr);

// The picture as an image, and written as a PNG (1500 x 1100), an SVG (1000 x 740) or an A4 landscape PDF
// at 300 dpi.
QImage plot_image(const PlotPicture& picture, QSize size);
bool write_plot_png(const QString& path, const PlotPicture& picture);
bool write_plot_svg(const QString& path, const PlotPicture& picture);
bool write_plot_pdf(const QString& path, const PlotPicture& picture);

// One analysis of an X-Y plot: its two values, its sample and its name.
struct XyPoint {
  double x, y;
  std::string sample;
  std::string label;
};
// Two columns against each other, one series per sample coloured and marked by the order the samples
// first appear, or all in one colour when `by_sample` is false. `left_out`: analyses without both values.
PlotPicture xy_picture(const QString& x_caption, const QString& y_caption, const std::vector<XyPoint>& points,
                       bool by_sample, int left_out);

}  // namespace kolbex::results
