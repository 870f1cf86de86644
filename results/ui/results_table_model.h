#pragma once

#include "engine/analysis_record.h"
#include "results/results_table.h"
#include "shell/ui/text_grid_model.h"

namespace kolbex::results {

// What a partner-mineral input means, for the headings of both grids: the mineral or pair, the quantity,
// its unit and oxygen basis ("Biotite: Ti, atoms per formula unit (apfu) on 11 oxygens"); empty for any
// other field of the record.
QString partner_heading_tip(double engine::AnalysisRecord::*field);

// The results table as a grid model: row 0 (the column numbers) and column 0 (the sample names, "Sample"
// in row 1) are the header views; alignments and the heading colours of the partner-mineral and
// thermometer blocks; the partner inputs' meaning, and each thermometer's publication and published range,
// as the tooltip of their heading and column number; an analysis's quality flags on the cells they concern,
// in a warning colour with what they say as tooltip; each temperature's range flag as its tooltip, one
// outside its calibration's range (or its pressure extrapolated) in the range style.
class ResultsTableModel : public shell::TextGridModel {
  Q_OBJECT
 public:
  explicit ResultsTableModel(ResultsTable& table, QObject* parent = nullptr);

  ResultsTable& table() { return table_; }
  void typeCharacter(char32_t code) override { table_.type_character(code); }

  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // How a results cell is marked: a quality flag (warning), a mark of no value in its analysis row (quiet),
  // and what the tooltip says.
  struct Mark {
    bool warning = false, quiet = false;
    bool outside_range = false;  // a temperature beyond its calibration's published range
    QString tip;
  };
  Mark markAt(int row, int column) const;

  ResultsTable& table_;
};

}  // namespace kolbex::results
