#include "results/ui/uncertainty_panel.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "results/paired_run.h"
#include "results/results_table.h"
#include "results/ui/histogram_view.h"
#include "results/ui/plain_table_model.h"
#include "results/ui/uncertainty_dialog.h"
#include "shell/number_format.h"

namespace kolbex::results {
namespace {

// The table's filter: which quantities it shows.
struct QuantityFilter {
  const char* caption;
  std::vector<UncertainQuantity> kinds;  // empty: every kind
};
const QuantityFilter quantity_filters[] = {
    {"All quantities", {}},
    {"Temperatures", {UncertainQuantity::temperature, UncertainQuantity::lnKD}},
    {"Names (species and groups)", {UncertainQuantity::species, UncertainQuantity::group}},
    {"Formula and Fe3+/\u03a3Fe", {UncertainQuantity::formula, UncertainQuantity::ferric_ratio}},
    {"End-members and garnet fractions", {UncertainQuantity::end_member, UncertainQuantity::garnet_fraction}},
};

// The decimals a quantity is shown with.
int decimals_of(UncertainQuantity kind) {
  switch (kind) {
    case UncertainQuantity::temperature: return 1;
    case UncertainQuantity::end_member: return 2;
    case UncertainQuantity::group:
    case UncertainQuantity::species: return 2;
    default: return 3;
  }
}

bool is_share(UncertainQuantity kind) {
  return kind == UncertainQuantity::species || kind == UncertainQuantity::group;
}

PlainCell cell(std::string text, double value = std::numeric_limits<double>::quiet_NaN()) {
  PlainCell c;
  c.text = std::move(text);
  c.value = value;
  return c;
}

PlainCell number_cell(double x, int decimals) {
  if (!std::isfinite(x)) return {};
  return cell(shell::grouped_fixed(x, decimals), x);
}

PlainCell text_cell(std::string text) { return cell(std::move(text)); }

const std::vector<std::string> window_headings = {
    "Row",   "Analysis", "Pair",        "Quantity",       "Value \u00b1 SD", "Median",
    "2.5 %", "97.5 %",   "Valid draws", "Named in draws", "Outside range",   "Calibration \u00b1 (\u00b0C)"};

// One report row as the window shows it: value and SD together, a name's share of the draws, a
// temperature's share outside its calibration's range (flagged where any draw is), the publication's
// scatter apart.
std::vector<PlainCell> window_row(const UncertaintyRow& r) {
  const int d = decimals_of(r.kind);
  std::vector<PlainCell> cells;
  cells.push_back(number_cell(r.row, 0));
  cells.push_back(text_cell(r.analysis));
  cells.push_back(text_cell(r.pair));
  cells.push_back(text_cell(r.quantity));
  if (is_share(r.kind)) {
    cells.push_back(text_cell(r.deterministic > 0.5 ? "named" : "not named"));
    for (int k = 0; k < 3; ++k) cells.push_back({});
  } else {
    PlainCell value = number_cell(r.deterministic, d);
    if (std::isfinite(r.sd)) value.text += " \u00b1 " + shell::grouped_fixed(r.sd, d);
    if (!std::isfinite(r.deterministic))
      value.text = std::isfinite(r.sd) ? "no value \u00b1 " + shell::grouped_fixed(r.sd, d) : "no value";
    cells.push_back(std::move(value));
    cells.push_back(number_cell(r.median, d));
    cells.push_back(number_cell(r.p2_5, d));
    cells.push_back(number_cell(r.p97_5, d));
  }
  cells.push_back(number_cell(r.valid, 0));
  cells.push_back(is_share(r.kind) ? number_cell(r.share, 2) : PlainCell{});
  if (r.kind == UncertainQuantity::temperature && std::isfinite(r.share)) {
    PlainCell outside = number_cell(r.share, 2);
    outside.flagged = r.share > 0;
    if (outside.flagged)
      outside.tip = shell::grouped_fixed(r.share * 100, 0) +
                    " % of the valid draws lie outside the calibration's published range";
    cells.push_back(std::move(outside));
  } else {
    cells.push_back({});
  }
  if (std::isfinite(r.scatter_minus) || std::isfinite(r.scatter_plus)) {
    const double minus = std::isfinite(r.scatter_minus) ? r.scatter_minus : r.scatter_plus;
    const double plus = std::isfinite(r.scatter_plus) ? r.scatter_plus : r.scatter_minus;
    cells.push_back(
        minus == plus
            ? cell("\u00b1" + shell::grouped_fixed(plus, 0), plus)
            : cell("-" + shell::grouped_fixed(minus, 0) + " / +" + shell::grouped_fixed(plus, 0), plus));
  } else {
    cells.push_back({});
  }
  return cells;
}

QString qt(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

UncertaintyPanel::UncertaintyPanel(const ResultsTable& results, shell::Desktop& desktop, QString folder,
                                   QWidget* parent)
    : QWidget(parent),
      results_(results),
      desktop_(desktop),
      folder_(std::move(folder)),
      model_(std::make_unique<PlainTableModel>()) {
  setObjectName(QStringLiteral("uncertaintyPanel"));
  auto* layout = new QVBoxLayout(this);
  caption_ = new QLabel(this);
  caption_->setObjectName(QStringLiteral("uncertaintyCaption"));
  caption_->setWordWrap(true);
  caption_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(caption_);
  stale_ =
      new QLabel(QStringLiteral("The analyses have changed since this uncertainty was calculated: it no "
                                "longer describes them, and Send to Output.xlsx leaves it out. Calculate "
                                "and ask for Uncertainty again."),
                 this);
  stale_->setObjectName(QStringLiteral("uncertaintyStale"));
  stale_->setWordWrap(true);
  stale_->setStyleSheet(
      QStringLiteral("background: #fff0c0; color: #603000; padding: 3px; font-weight: bold"));
  stale_->hide();
  layout->addWidget(stale_);

  auto* run_row = new QHBoxLayout;
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("uncertaintyStatus"));
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("uncertaintyProgress"));
  cancel_button_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_button_->setObjectName(QStringLiteral("uncertaintyCancel"));
  run_row->addWidget(status_, 1);
  run_row->addWidget(progress_, 1);
  run_row->addWidget(cancel_button_);
  progress_->hide();
  cancel_button_->hide();
  layout->addLayout(run_row);

  auto* tools = new QHBoxLayout;
  tools->addWidget(new QLabel(QStringLiteral("Show:"), this));
  filter_ = new QComboBox(this);
  filter_->setObjectName(QStringLiteral("uncertaintyFilter"));
  for (const QuantityFilter& f : quantity_filters) filter_->addItem(QString::fromUtf8(f.caption));
  tools->addWidget(filter_);
  shown_count_ = new QLabel(this);
  shown_count_->setObjectName(QStringLiteral("uncertaintyShownCount"));
  tools->addWidget(shown_count_);
  tools->addStretch(1);
  histogram_button_ = new QPushButton(QStringLiteral("Histogram..."), this);
  histogram_button_->setObjectName(QStringLiteral("uncertaintyHistogram"));
  histogram_button_->setToolTip(QStringLiteral("The draws of the selected row's quantity, drawn again"));
  tools->addWidget(histogram_button_);
  layout->addLayout(tools);

  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("uncertaintyTable"));
  view_->setModel(model_.get());
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->horizontalHeader()->setDefaultSectionSize(90);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->verticalHeader()->hide();
  layout->addWidget(view_, 1);

  connect(cancel_button_, &QPushButton::clicked, this, &UncertaintyPanel::cancel);
  connect(histogram_button_, &QPushButton::clicked, this, [this] { showHistogram(); });
  connect(view_, &QTableView::doubleClicked, this, [this] { showHistogram(); });
  connect(filter_, &QComboBox::currentIndexChanged, this, [this] { showReport(); });
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &UncertaintyPanel::refreshButtons);
  connect(model_.get(), &QAbstractItemModel::modelReset, this, &UncertaintyPanel::refreshButtons);
  stale_timer_ = new QTimer(this);
  stale_timer_->setInterval(500);
  connect(stale_timer_, &QTimer::timeout, this, &UncertaintyPanel::refreshStale);
  status_->setText(QStringLiteral("Uncertainty (Graph menu) draws the analyses of the last Calculate."));
  refreshButtons();
}

UncertaintyPanel::~UncertaintyPanel() {
  view_->setModel(nullptr);
  if (thread_) {
    cancel_ = true;
    thread_->wait();
    delete thread_;
  }
}

void UncertaintyPanel::setRun(std::size_t first_row, const engine::CellSource& table,
                              const std::map<int, thermometry::GarnetContext>& contexts,
                              const std::vector<std::pair<int, thermometry::PartnerAnalysis>>& partners,
                              const PairingOptions& pairing, const thermometry::RunOptions& options,
                              const QObject* owner, std::function<AnalysesState()> state) {
  auto inputs = std::make_shared<UncertaintyInputs>();
  int last_analysis_row = 0;
  std::vector<const CalculatedAnalysis*> calculated;
  for (std::size_t r = first_row; r < results_.row_count(); ++r)
    if (const CalculatedAnalysis* a = results_.calculated(static_cast<int>(r))) {
      calculated.push_back(a);
      last_analysis_row = std::max(last_analysis_row, a->row);
    }
  // The garnets as pairing finds them (the rows that hold an analysis, with their contexts), so that the
  // blank rows a run calculates as all-zero analyses are not drawn.
  inputs->garnets = table_garnets(table, last_analysis_row, contexts);
  std::size_t g = 0;
  for (const CalculatedAnalysis* a : calculated) {
    while (g < inputs->garnets.size() && inputs->garnets[g].row < a->row) ++g;
    if (g < inputs->garnets.size() && inputs->garnets[g].row == a->row) inputs->analyses.push_back(*a);
  }
  for (const auto& [row, partner] : partners) inputs->partners.push_back(partner);
  inputs->pairing = pair_analyses(inputs->garnets, inputs->partners, pairing);
  inputs->iron = pairing.iron;
  inputs->options = options;
  owner_ = owner;
  state_ = std::move(state);
  if (owner_ && state_) inputs->state = state_();
  inputs_ = std::move(inputs);
  refreshStale();
}

bool UncertaintyPanel::ask() {
  if (running()) return false;
  if (!inputs_ || inputs_->analyses.empty()) {
    desktop_.messages.show(this, QStringLiteral("There are no analyses to draw: Calculate first."), {});
    return false;
  }
  UncertaintyDialog dialog(desktop_, last_options_, sigma_file_, this);
  if (!(answer_ ? answer_(dialog) : dialog.exec() == QDialog::Accepted)) return false;
  QString error;
  const std::optional<UncertaintyOptions> options = dialog.options(error);
  if (!options) {
    desktop_.messages.show(this, error, {});
    return false;
  }
  sigma_file_ = dialog.sigmaFile();
  return start(*options);
}

bool UncertaintyPanel::start(const UncertaintyOptions& options) {
  if (running() || !inputs_) return false;
  clock_.start();
  UncertaintyOptions run = options;
  run.run = inputs_->options;
  last_options_ = run;
  run_options_ = run;
  run_inputs_ = inputs_;
  run_units_.clear();
  run_report_ = {};
  cancel_ = false;
  const std::size_t total = inputs_->analyses.size();
  status_->setText(QStringLiteral("Drawing %1 analyses, %2 draws each...").arg(total).arg(run.draws));
  progress_->setRange(0, static_cast<int>(total));
  progress_->setValue(0);
  progress_->show();
  cancel_button_->show();
  cancel_button_->setEnabled(true);
  cancel_button_->setFocus();
  // The worker writes run_units_ and run_report_ only; they are read once its thread has finished.
  thread_ = QThread::create([this, inputs = run_inputs_, run] {
    run_units_ =
        uncertainty_units(inputs->analyses, inputs->garnets, inputs->pairing, inputs->partners, inputs->iron);
    run_report_ = run_uncertainty(
        run_units_, run,
        [this](std::size_t done, std::size_t) {
          QMetaObject::invokeMethod(
              this, [this, done] { progress_->setValue(static_cast<int>(done)); }, Qt::QueuedConnection);
        },
        &cancel_);
    drawn_nsecs_ = clock_.nsecsElapsed();
  });
  connect(thread_, &QThread::finished, this, &UncertaintyPanel::finish);
  refreshButtons();
  emit runStarted();
  thread_->start();
  return true;
}

void UncertaintyPanel::cancel() {
  if (!thread_) return;
  cancel_ = true;
  cancel_button_->setEnabled(false);
  status_->setText(QStringLiteral("Stopping after the analyses under way..."));
}

void UncertaintyPanel::finish() {
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
  progress_->hide();
  cancel_button_->hide();
  if (cancel_ || run_report_.cancelled) {
    status_->setText(QStringLiteral("Uncertainty cancelled: no table was made%1.")
                         .arg(report_ ? QStringLiteral("; the table below is the earlier one") : QString()));
    run_units_.clear();
    run_report_ = {};
    refreshButtons();
    emit runFinished();
    return;
  }
  report_ = std::move(run_report_);
  report_options_ = run_options_;
  report_units_ = std::move(run_units_);
  report_inputs_ = std::move(run_inputs_);
  run_report_ = {};
  showReport();
  last_seconds_ = static_cast<double>(clock_.nsecsElapsed()) * 1e-9;
  status_->setText(QStringLiteral("%1 analyses drawn in %2 s, the table shown after %3 s.")
                       .arg(report_units_.size())
                       .arg(QString::number(static_cast<double>(drawn_nsecs_) * 1e-9, 'f', 2),
                            QString::number(last_seconds_, 'f', 2)));
  stale_timer_->start();
  refreshStale();
  emit runFinished();
}

void UncertaintyPanel::showReport() {
  if (!report_) return;
  QStringList caption;
  for (const std::string& line : uncertainty_caption(*report_)) caption << qt(line);
  if (report_inputs_ && !report_inputs_->analyses.empty())
    caption << QStringLiteral(
                   "The %1 analyses of the Calculate it was made from (analysis rows %2 to %3). "
                   "Calibration \u00b1 is the scatter the publication quotes, never added to the "
                   "spread of the draws.")
                   .arg(report_inputs_->analyses.size())
                   .arg(report_inputs_->analyses.front().row)
                   .arg(report_inputs_->analyses.back().row);
  caption_->setText(caption.join(u'\n'));
  const QuantityFilter& f = quantity_filters[std::max(0, filter_->currentIndex())];
  PlainTable table;
  table.headings = window_headings;
  shown_.clear();
  for (std::size_t i = 0; i < report_->rows.size(); ++i) {
    const UncertaintyRow& r = report_->rows[i];
    if (!f.kinds.empty() && std::find(f.kinds.begin(), f.kinds.end(), r.kind) == f.kinds.end()) continue;
    shown_.push_back(i);
    table.rows.push_back(window_row(r));
  }
  model_->setTable(std::move(table));
  if (!shown_.empty())
    shown_count_->setText(QStringLiteral("%1 rows").arg(shown_.size()));
  else if (!f.kinds.empty() && f.kinds.front() == UncertainQuantity::temperature)
    shown_count_->setText(
        QStringLiteral("No temperatures: no analysis has a partner mineral (typed in its "
                       "partner blocks, or paired)."));
  else
    shown_count_->setText(QStringLiteral("No rows of this kind."));
  view_->resizeColumnsToContents();
  for (int c = 0; c < model_->columnCount(); ++c)
    view_->setColumnWidth(c, std::min(view_->columnWidth(c), 240));
}

const UncertaintyRow* UncertaintyPanel::rowAt(int row) const {
  if (!report_ || row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return nullptr;
  return &report_->rows[shown_[static_cast<std::size_t>(row)]];
}

bool UncertaintyPanel::isStale() const {
  if (!report_ || !report_inputs_) return false;
  if (!owner_ || !state_) return true;
  return state_() != report_inputs_->state;
}

std::optional<PlainTable> UncertaintyPanel::currentTable() const {
  if (!report_ || isStale()) return std::nullopt;
  return uncertainty_table(*report_);
}

QString UncertaintyPanel::sendNote() const {
  return report_ && isStale() ? QStringLiteral(
                                    "; the uncertainty table was left out: the analyses have "
                                    "changed since it was calculated")
                              : QString();
}

void UncertaintyPanel::refreshStale() { stale_->setVisible(isStale()); }

void UncertaintyPanel::refreshButtons() {
  const QModelIndexList selected =
      view_->selectionModel() ? view_->selectionModel()->selectedRows() : QModelIndexList();
  const UncertaintyRow* row = selected.isEmpty() ? nullptr : rowAt(selected.front().row());
  histogram_button_->setEnabled(!running() && row && !is_share(row->kind));
}

HistogramWindow* UncertaintyPanel::showHistogram() {
  const QModelIndexList selected = view_->selectionModel()->selectedRows();
  const UncertaintyRow* row = selected.isEmpty() ? nullptr : rowAt(selected.front().row());
  if (!row || is_share(row->kind) || running()) return nullptr;
  const auto unit = std::find_if(report_units_.begin(), report_units_.end(),
                                 [&](const UncertaintyUnit& u) { return u.row == row->row; });
  if (unit == report_units_.end()) return nullptr;
  HistogramData data;
  const std::vector<double> draws = draw_values(*unit, report_options_, row->pair, row->quantity);
  for (double v : draws)
    if (std::isfinite(v)) data.values.push_back(v);
  data.draws = static_cast<int>(draws.size());
  data.deterministic = row->deterministic;
  data.median = row->median;
  data.p025 = row->p2_5;
  data.p975 = row->p97_5;
  data.title = qt(row->analysis) + QStringLiteral(": ") +
               (row->pair.empty() ? QString() : qt(row->pair) + QStringLiteral(", ")) + qt(row->quantity) +
               (row->kind == UncertainQuantity::temperature ? QStringLiteral(" (\u00b0C)") : QString());
  data.subtitle = QStringLiteral("%1 draws, seed %2; sigma: %3")
                      .arg(report_->draws)
                      .arg(report_->seed)
                      .arg(qt(report_->sigma_source));
  QString stem = qt(row->analysis + "_" + row->quantity);
  for (QChar& c : stem)
    if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
  auto* window = new HistogramWindow(std::move(data), desktop_, folder_, stem, this);
  window->setWindowFlag(Qt::Window);
  window->show();
  window->raise();
  return window;
}

}  // namespace kolbex::results
