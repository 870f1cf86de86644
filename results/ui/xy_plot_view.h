#pragma once

#include <QMainWindow>
#include <QWidget>

#include <filesystem>
#include <vector>

#include "results/ui/xy_plot.h"
#include "shell/ui/desktop.h"

class QToolBar;

namespace kolbex::results {

// A plot drawn from its picture at any size; a pointer resting on a point names it and gives its values.
class PlotView : public QWidget {
  Q_OBJECT
 public:
  explicit PlotView(QWidget* parent = nullptr);
  void setPicture(PlotPicture picture);
  const PlotPicture& picture() const { return picture_; }
  const std::vector<DrawnPoint>& drawnPoints() const { return drawn_; }
  // The point drawn nearest a position of the view, within 7 pixels; -1 when none.
  int pointAt(QPointF position) const;
  QString pointText(int drawn) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* event) override;

 private:
  PlotPicture picture_;
  std::vector<DrawnPoint> drawn_;
};

// A window around a plot: a bar for the choices of the window that shows it, and the commands to export
// PNG, SVG and PDF (each asks for a file name, "<stem>.<extension>" in the working folder suggested),
// copy the image and close.
class PlotWindow : public QMainWindow {
  Q_OBJECT
 public:
  PlotWindow(const QString& title, std::filesystem::path folder, shell::Desktop& desktop,
             QWidget* parent = nullptr);
  PlotView& view() { return *view_; }
  bool exportPng(const QString& path) const { return write_plot_png(path, view_->picture()); }
  bool exportSvg(const QString& path) const { return write_plot_svg(path, view_->picture()); }
  bool exportPdf(const QString& path) const { return write_plot_pdf(path, view_->picture()); }
  void copyImage();

 protected:
  // The bar the window's own choices go on, above the plot.
  QToolBar* choices() const { return choices_; }
  // The name the export dialog suggests, without extension.
  virtual QString fileStem() const = 0;

 private:
  void exportWith(const QString& filter, const QString& extension,
                  bool (PlotWindow::*write)(const QString&) const);

  std::filesystem::path folder_;
  shell::Desktop& desktop_;
  PlotView* view_ = nullptr;
  QToolBar* choices_ = nullptr;
};

}  // namespace kolbex::results
