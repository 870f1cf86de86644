#pragma once

#include <QDialog>
#include <QString>

#include <vector>

#include "results/pairing.h"
#include "thermometry/partner_analysis.h"

class QButtonGroup;
class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace kolbex::entry {

// A pressure as typed into a dialog, in kbar: none for an empty text, else a number above 0 written as a
// spreadsheet writes it ("6.5", "1.2E1"), blanks around it aside. Any other text is refused, and
// `refusal` says why ("6,5" with its decimal comma, "-2", "abc").
struct TypedPressure {
  double P = thermometry::no_pressure;
  QString refusal;  // empty when accepted
};
TypedPressure typed_pressure(const QString& text);
// The text a pressure is shown as; empty for none.
QString pressure_text(double P);

// "Pair with Garnets": the options of the pairing of the garnet analyses with the partner analyses, and a
// preview of what they give. The options are how an analysis without a rock sample takes one from its
// Sample No (a partner from its label), the pressure of pairs without their own (kbar, none when empty)
// and the iron of pyroxenes without Fe2O3. The preview pairs anew on every change: the samples found with
// their garnets, partners by mineral and paired garnets, the pairing's line and what could not be paired.
// OK stays disabled while the pressure is no number above 0.
class PairingDialog : public QDialog {
  Q_OBJECT
 public:
  PairingDialog(std::vector<results::PairingGarnet> garnets,
                std::vector<thermometry::PartnerAnalysis> partners, results::PairingOptions options,
                QWidget* parent = nullptr);

  // The options as the dialog shows them; no pressure while its text is empty or refused.
  results::PairingOptions options() const;
  bool canAccept() const;

 private:
  thermometry::SampleRule rule() const;
  void refresh();
  void showSamples(const results::Pairing& pairing);

  std::vector<results::PairingGarnet> garnets_;
  std::vector<thermometry::PartnerAnalysis> partners_;
  results::PairingOptions options_;

  QButtonGroup* rule_group_;
  QRadioButton* separators_button_;
  QLineEdit* separators_edit_;
  QRadioButton* prefix_button_;
  QSpinBox* prefix_spin_;
  QRadioButton* whole_button_;
  QLabel* rule_said_;
  QLineEdit* pressure_edit_;
  QLabel* pressure_message_;
  QCheckBox* all_ferrous_;
  QTableWidget* samples_;
  QLabel* pairing_said_;
  QLabel* pressure_said_;
  QLabel* notes_heading_;
  QListWidget* notes_;
  QDialogButtonBox* buttons_;
};

}  // namespace kolbex::entry
