#pragma once

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QWidget>

#include <limits>
#include <vector>

#include "shell/ui/desktop.h"

class QPainter;

namespace kolbex::results {

// The Monte Carlo draws of one quantity of one analysis, as a histogram: the valid draws binned, the
// value calculated from the analysis as given marked, with the median and the 2.5 % and 97.5 % points.
struct HistogramData {
  QString title;               // the analysis and the quantity, "G083-12_grt1_rim: T HW82 (°C)"
  QString subtitle;            // the draws: N, seed, sigma source
  std::vector<double> values;  // the valid draws
  int draws = 0;               // all draws, valid or not
  double deterministic = std::numeric_limits<double>::quiet_NaN();
  // As the uncertainty table gives them, so that the marks agree with it.
  double median = std::numeric_limits<double>::quiet_NaN();
  double p025 = median, p975 = median;
};

// The bins of a histogram: `counts.size()` bins of equal width from `low`. Their number follows the
// Freedman-Diaconis rule (width 2 IQR / n^(1/3)), kept between 5 and 80; equal draws (a sigma of 0) give
// one narrow bin around their value. The range takes in the deterministic value when it is a number.
struct HistogramBins {
  double low = 0, width = 1;
  std::vector<int> counts;
};
HistogramBins histogram_bins(const std::vector<double>& values, double also_include);

// Draws the histogram into `area`: title, subtitle, axes with their ticks, the bars, and the marks of the
// deterministic value (solid), the median (dashed) and the 2.5 % and 97.5 % points (dotted), with a legend.
// Without a valid draw it says so.
void paint_histogram(QPainter& painter, const QRectF& area, const HistogramData& data);
QImage histogram_image(const HistogramData& data, QSize size);
// PNG 1200 x 800, SVG 900 x 600.
bool write_histogram_png(const QString& path, const HistogramData& data);
bool write_histogram_svg(const QString& path, const HistogramData& data);

class HistogramView : public QWidget {
  Q_OBJECT
 public:
  explicit HistogramView(HistogramData data, QWidget* parent = nullptr);
  const HistogramData& data() const { return data_; }
  QSize sizeHint() const override { return {720, 480}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  HistogramData data_;
};

// A window of one histogram, with Export PNG and Export SVG (as the diagram windows) and Close.
class HistogramWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `folder`: where the export dialog starts; `stem`: the file name it suggests, without extension.
  HistogramWindow(HistogramData data, shell::Desktop& desktop, QString folder, QString stem,
                  QWidget* parent = nullptr);
  HistogramView& view() { return *view_; }
  bool exportPng(const QString& path);
  bool exportSvg(const QString& path);

 private:
  void exportWith(const QString& filter, const QString& extension,
                  bool (HistogramWindow::*write)(const QString&));
  shell::Desktop& desktop_;
  QString folder_, stem_;
  HistogramView* view_ = nullptr;
};

}  // namespace kolbex::results
