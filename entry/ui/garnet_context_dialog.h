#pragma once

#include <QDialog>

#include <vector>

#include "thermometry/partner_analysis.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace kolbex::entry {

// "Sample, Position and Pressure": what the analysis table has no column for, set for the selected rows
// at once: the rock sample, the position, the pair key and the pressure (kbar). A field whose value is the
// same in every row starts with it; one where the rows differ starts blank, marked "(differs)", and each
// row keeps its own value there unless the field is edited. OK stays disabled while the pressure is no
// number above 0.
class GarnetContextDialog : public QDialog {
  Q_OBJECT
 public:
  // `contexts`: those of the selected rows; `rows`: how many rows are selected, for the title.
  GarnetContextDialog(std::vector<thermometry::GarnetContext> contexts, int rows, QWidget* parent = nullptr);

  // The contexts given, in their order, with the edited fields set in each.
  std::vector<thermometry::GarnetContext> contexts() const;
  bool canAccept() const;

 private:
  void checkPressure();

  std::vector<thermometry::GarnetContext> contexts_;
  QLineEdit* sample_edit_;
  QComboBox* position_box_;
  QLineEdit* pair_key_edit_;
  QLineEdit* pressure_edit_;
  QLabel* pressure_message_;
  QDialogButtonBox* buttons_;
  // A field counts as set once the user has typed into it; until then every row keeps its own value.
  bool sample_edited_ = false, pair_key_edited_ = false, pressure_edited_ = false;
};

}  // namespace kolbex::entry
