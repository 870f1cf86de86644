#include "results/ui/plain_table_model.h"

#include <QBrush>
#include <QFont>

#include "results/ui/range_style.h"
#include "shell/ui/grid_view.h"

namespace kolbex::results {

void PlainTableModel::setTable(PlainTable table) {
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

int PlainTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int PlainTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.headings.size());
}

QVariant PlainTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= table_.rows.size()) return {};
  const std::vector<PlainCell>& row = table_.rows[static_cast<std::size_t>(index.row())];
  if (static_cast<std::size_t>(index.column()) >= row.size()) return {};
  const PlainCell& cell = row[static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(cell.text);
    case Qt::ToolTipRole:
      // The range where there is one; else the text itself, which a narrow column may cut.
      if (!cell.tip.empty()) return QString::fromStdString(cell.tip);
      return cell.text.size() > 12 ? QVariant(QString::fromStdString(cell.text)) : QVariant();
    case Qt::TextAlignmentRole:
      return cell.is_number() ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: return cell.flagged ? QVariant(QBrush(outside_range_background())) : QVariant();
    case Qt::ForegroundRole:
      return cell.flagged ? QVariant(QBrush(shell::readable_text_on(outside_range_background())))
                          : QVariant();
    case Qt::FontRole:
      if (cell.flagged) {
        QFont font;
        font.setItalic(true);
        return font;
      }
      return {};
    default: return {};
  }
}

QVariant PlainTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  return section >= 0 && static_cast<std::size_t>(section) < table_.headings.size()
             ? QVariant(QString::fromStdString(table_.headings[static_cast<std::size_t>(section)]))
             : QVariant();
}

}  // namespace kolbex::results
