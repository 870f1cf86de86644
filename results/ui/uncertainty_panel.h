#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/analysis_record.h"
#include "results/pairing.h"
#include "results/uncertainty.h"
#include "shell/ui/desktop.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QThread;
class QTimer;

namespace kolbex::results {

class HistogramWindow;
class PlainTableModel;
class ResultsTable;
class UncertaintyDialog;

// Names the state of the analyses a run was made from: the analysis table's and the partner table's
// revisions (a change of a row's sample, position, pressure or sigmas is a step of the analysis table).
// Equal states, equal analyses.
struct AnalysesState {
  std::uint64_t table = 0, partners = 0;
  bool operator==(const AnalysesState&) const = default;
};

// What Uncertainty draws from: the analyses of the last Calculate as calculated, with the rows' contexts
// (their sigma columns and pressure sigma), the partner analyses and their pairing, and the state of the
// analyses then.
struct UncertaintyInputs {
  std::vector<CalculatedAnalysis> analyses;
  std::vector<PairingGarnet> garnets;
  std::vector<thermometry::PartnerAnalysis> partners;
  Pairing pairing;
  thermometry::PyroxeneIron iron{};
  thermometry::RunOptions options;
  AnalysesState state;
};

// The Uncertainty tab of the Calculation Screen: the command's dialog, the run on a thread of its own with
// its progress and Cancel, the table of the report (a row per analysis and quantity) under the seed, draws
// and sigma source, a line saying when the analyses have changed since, and the histogram of a row.
class UncertaintyPanel : public QWidget {
  Q_OBJECT
 public:
  // `results`: the Calculation Screen's table the runs append to; `folder`: where exports are suggested.
  UncertaintyPanel(const ResultsTable& results, shell::Desktop& desktop, QString folder,
                   QWidget* parent = nullptr);
  ~UncertaintyPanel() override;

  // After a Calculate that appended results rows `first_row` onwards from the analysis table `table`: the
  // inputs of the next Uncertainty. `owner` holds the analyses; `state` tells their state now, asked only
  // while `owner` exists (after that the report counts as stale).
  void setRun(std::size_t first_row, const engine::CellSource& table,
              const std::map<int, thermometry::GarnetContext>& contexts,
              const std::vector<std::pair<int, thermometry::PartnerAnalysis>>& partners,
              const PairingOptions& pairing, const thermometry::RunOptions& options, const QObject* owner,
              std::function<AnalysesState()> state);
  const UncertaintyInputs* inputs() const { return inputs_.get(); }

  // The command: the dialog, then the run. False when nothing started (no analyses, the dialog
  // cancelled, a run under way).
  bool ask();
  // How the dialog is answered; the window tests answer it without a modal loop (true: OK).
  void setDialogAnswer(std::function<bool(UncertaintyDialog&)> answer) { answer_ = std::move(answer); }
  // Starts a run of the inputs with these options on a thread of its own.
  bool start(const UncertaintyOptions& options);
  bool running() const { return thread_ != nullptr; }
  void cancel();

  // The report shown, and what it was made from; none before the first finished run.
  const UncertaintyReport* report() const { return report_ ? &*report_ : nullptr; }
  const UncertaintyOptions& reportOptions() const { return report_options_; }
  // Whether the analyses have changed since the report's run.
  bool isStale() const;
  // The report as the workbook's "Uncertainty" sheet takes it; nothing without a report or while it is
  // stale.
  std::optional<PlainTable> currentTable() const;
  // What a send says of the uncertainty: that a stale one was left out; else nothing.
  QString sendNote() const;
  // Seconds from the start of the last finished run to its table shown.
  double lastRunSeconds() const { return last_seconds_; }

  PlainTableModel& model() { return *model_; }
  QTableView* view() const { return view_; }
  QLabel* captionLabel() const { return caption_; }
  QLabel* staleLabel() const { return stale_; }
  QLabel* statusLabel() const { return status_; }
  QProgressBar* progressBar() const { return progress_; }
  QPushButton* cancelButton() const { return cancel_button_; }
  QPushButton* histogramButton() const { return histogram_button_; }
  QComboBox* filterBox() const { return filter_; }
  QLabel* shownCountLabel() const { return shown_count_; }
  // The report row shown in table row `row`, or null.
  const UncertaintyRow* rowAt(int row) const;
  // The histogram of the selected row's quantity, its draws made again from their substreams; null when
  // the row has none (a species or group share, no row selected).
  HistogramWindow* showHistogram();

 signals:
  void runStarted();
  void runFinished();

 private:
  void finish();
  void refreshStale();
  void showReport();
  void refreshButtons();

  const ResultsTable& results_;
  shell::Desktop& desktop_;
  QString folder_;
  std::shared_ptr<const UncertaintyInputs> inputs_;
  QPointer<const QObject> owner_;
  std::function<AnalysesState()> state_;
  std::function<bool(UncertaintyDialog&)> answer_;
  UncertaintyOptions last_options_;  // what the dialog shows next
  QString sigma_file_;

  // The run under way: its thread, cancel flag, options and inputs, and what it gives.
  QThread* thread_ = nullptr;
  std::atomic<bool> cancel_{false};
  UncertaintyOptions run_options_;
  std::shared_ptr<const UncertaintyInputs> run_inputs_;
  std::vector<UncertaintyUnit> run_units_;
  UncertaintyReport run_report_;
  QElapsedTimer clock_;
  std::atomic<std::int64_t> drawn_nsecs_{0};  // when the worker had drawn every analysis

  // The report shown and what it was made from.
  std::optional<UncertaintyReport> report_;
  UncertaintyOptions report_options_;
  std::vector<UncertaintyUnit> report_units_;
  std::shared_ptr<const UncertaintyInputs> report_inputs_;
  std::vector<std::size_t> shown_;  // the report rows in the table's rows
  double last_seconds_ = 0;

  std::unique_ptr<PlainTableModel> model_;
  QLabel* caption_ = nullptr;
  QLabel* stale_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QPushButton* histogram_button_ = nullptr;
  QComboBox* filter_ = nullptr;
  QLabel* shown_count_ = nullptr;
  QTableView* view_ = nullptr;
  QTimer* stale_timer_ = nullptr;
};

}  // namespace kolbex::results
