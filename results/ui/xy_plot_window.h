#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "results/results_table.h"
#include "results/ui/xy_plot_view.h"

class QCheckBox;
class QComboBox;

namespace kolbex::results {

// Any two numeric columns of the results table against each other, coloured by sample. The columns offered
// are those holding a number in some row; the values are read when the window opens.
class XyPlotWindow : public PlotWindow {
  Q_OBJECT
 public:
  // `sample_of_row`: the sample of a results row (2 the first).
  XyPlotWindow(const ResultsTable& table, const std::function<std::string(int)>& sample_of_row,
               std::filesystem::path folder, shell::Desktop& desktop, QWidget* parent = nullptr);

  QComboBox* xBox() const { return x_box_; }
  QComboBox* yBox() const { return y_box_; }
  QCheckBox* bySampleBox() const { return by_sample_; }
  // The columns by their results-table column number (1 the first after Sample No).
  void choose(int x_column, int y_column);

 protected:
  QString fileStem() const override;

 private:
  void redraw();

  struct Row {
    std::string sample, label;
    std::vector<double> values;  // by offered column
  };
  std::vector<int> columns_;  // the offered columns
  QStringList headings_;
  std::vector<Row> rows_;
  QComboBox* x_box_ = nullptr;
  QComboBox* y_box_ = nullptr;
  QCheckBox* by_sample_ = nullptr;
};

}  // namespace kolbex::results
