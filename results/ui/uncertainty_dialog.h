#pragma once

#include <QDialog>
#include <QString>

#include <optional>

#include "results/uncertainty.h"
#include "shell/ui/desktop.h"

class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace kolbex::results {

// "Uncertainty": the draws per analysis, the seed, where an oxide's 1 sigma comes from when its analysis
// gives none (the concentration bands, shown and editable, or a sigma file) and a run-wide pressure
// sigma. OK stays disabled, with the reason said, while a field cannot be used.
class UncertaintyDialog : public QDialog {
  Q_OBJECT
 public:
  // `last`: the options of the last run, or the defaults; `sigma_file`: the sigma file chosen last.
  UncertaintyDialog(shell::Desktop& desktop, const UncertaintyOptions& last, QString sigma_file,
                    QWidget* parent = nullptr);

  bool canAccept() const;
  QString reason() const;
  // The options chosen, the sigma file read when chosen; nothing, with the reason in `error`, when the file
  // cannot be read.
  std::optional<UncertaintyOptions> options(QString& error) const;
  QString sigmaFile() const;
  bool usesSigmaFile() const;

  void accept() override;  // refused, with the reason said, while options() gives nothing

 private:
  void refresh();
  void setBands(const std::vector<SigmaBand>& bands);
  void chooseSigmaFile();

  shell::Desktop& desktop_;
  QSpinBox* draws_;
  QLineEdit* seed_;
  QRadioButton* bands_button_;
  QRadioButton* file_button_;
  QTableWidget* bands_;
  QPushButton* defaults_;
  QLineEdit* file_;
  QPushButton* browse_;
  QDoubleSpinBox* pressure_;
  QLabel* reason_;
  QDialogButtonBox* buttons_;
  std::vector<SigmaBand> band_rows_;  // the bands' limits and names; their sigmas are the table's
};

// A seed as typed: a whole number from 0 to 2^64 - 1, blanks around it aside; nothing for any other text.
std::optional<std::uint64_t> typed_seed(const QString& text);

}  // namespace kolbex::results
