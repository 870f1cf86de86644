#pragma once

#include <QAbstractTableModel>

#include "results/pairs.h"

namespace kolbex::results {

// A plain table (the pairs, their summary) for a read-only view: the headings as the horizontal header,
// numbers right-aligned, a temperature beyond its calibration's range in the range style with the range's
// tooltip.
class PlainTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit PlainTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void setTable(PlainTable table);
  const PlainTable& table() const { return table_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  PlainTable table_;
};

}  // namespace kolbex::results
