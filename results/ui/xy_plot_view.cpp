#include "results/ui/xy_plot_view.h"

#include <QDir>
#include <QFileInfo>
#include <QHelpEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>
#include <QToolTip>

#include "results/ui/picture_export.h"
#include "shell/ui/grid_view.h"

namespace kolbex::results {

PlotView::PlotView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(560, 420);
  setMouseTracking(true);
  setFont(shell::grid_font());
}

void PlotView::setPicture(PlotPicture picture) {
  picture_ = std::move(picture);
  update();
}

void PlotView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint_plot(painter, rect(), picture_, nullptr, &drawn_);
}

int PlotView::pointAt(QPointF position) const {
  int best = -1;
  double best_distance = 7.0 * 7.0;  // pixels, squared
  for (std::size_t i = 0; i < drawn_.size(); ++i) {
    const QPointF d = drawn_[i].at - position;
    const double distance = d.x() * d.x() + d.y() * d.y();
    if (distance <= best_distance) {
      best_distance = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

QString PlotView::pointText(int i) const {
  const DrawnPoint& d = drawn_[static_cast<std::size_t>(i)];
  const PlotPanel& panel = picture_.panels[static_cast<std::size_t>(d.panel)];
  const PlotSeries& s = panel.series[static_cast<std::size_t>(d.series)];
  const auto k = static_cast<std::size_t>(d.index);
  QString text = k < s.labels.size() ? s.labels[k] : QString();
  if (!s.name.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(" - ")) + s.name;
  text += QStringLiteral("\n%1: %2\n%3: %4")
              .arg(picture_.x_caption, QString::number(s.points[k].x(), 'g', 6), panel.y_caption,
                   QString::number(s.points[k].y(), 'g', 6));
  return text;
}

bool PlotView::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const int i = pointAt(help->pos());
  if (i < 0) {
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  QToolTip::showText(help->globalPos(), pointText(i), this);
  return true;
}

PlotWindow::PlotWindow(const QString& title, std::filesystem::path folder, shell::Desktop& desktop,
                       QWidget* parent)
    : QMainWindow(parent), folder_(std::move(folder)), desktop_(desktop) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(title);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  view_ = new PlotView;
  scroll->setWidget(view_);
  setCentralWidget(scroll);
  QMenu* file = menuBar()->addMenu(QStringLiteral("Plot"));
  QToolBar* bar = addToolBar(QStringLiteral("Plot"));
  const auto command = [&](const QString& text, auto handler) {
    QAction* action = file->addAction(text);
    bar->addAction(action);
    connect(action, &QAction::triggered, this, handler);
  };
  command(QStringLiteral("Export PNG..."), [this] {
    exportWith(QStringLiteral("PNG image (*.png)|*.png"), QStringLiteral("png"), &PlotWindow::exportPng);
  });
  command(QStringLiteral("Export SVG..."), [this] {
    exportWith(QStringLiteral("SVG drawing (*.svg)|*.svg"), QStringLiteral("svg"), &PlotWindow::exportSvg);
  });
  command(QStringLiteral("Export PDF..."), [this] {
    exportWith(QStringLiteral("PDF document (*.pdf)|*.pdf"), QStringLiteral("pdf"), &PlotWindow::exportPdf);
  });
  command(QStringLiteral("Copy Image"), [this] { copyImage(); });
  file->addSeparator();
  command(QStringLiteral("Close"), [this] { close(); });
  addToolBarBreak();
  choices_ = addToolBar(QStringLiteral("Choices"));
  choices_->setMovable(false);
  shell::fit_to_screen(*this, QSize(900, 720));
}

void PlotWindow::copyImage() { desktop_.clipboard.setImage(plot_image(view_->picture(), view_->size() * 2)); }

void PlotWindow::exportWith(const QString& filter, const QString& extension,
                            bool (PlotWindow::*write)(const QString&) const) {
  export_picture(
      this, desktop_, filter, extension,
      QDir(QString::fromStdString(folder_.string())).filePath(fileStem() + QLatin1Char('.') + extension),
      QStringLiteral("plot"), [this, write](const QString& name) { return (this->*write)(name); });
}

}  // namespace kolbex::results
