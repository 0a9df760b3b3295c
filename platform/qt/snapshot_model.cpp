/*
 * SnapshotModel presents a shared, read-only ListSnapshot to Qt views as a flat table. Row count
 * comes from the snapshot's rows. Column count comes from the column list when one is set, else
 * from the first row. Each setter swaps in new state and then either signals that every cell
 * changed or, when the table's shape changes, resets the model. data() reads the snapshot's
 * per-cell tables by row and column, then the style and icon maps, and returns an empty value
 * where nothing applies.
 */
#include "platform/qt/snapshot_model.h"

#include <QString>

#include "platform/qt/stored_style.h"

namespace platform::qt {
namespace {

// Any letter other than R, D or C, including an unset one, left-aligns; every result is centred
// vertically.
Qt::Alignment AlignmentOf(char align) {
  switch (align) {
    case 'R':
    case 'D':  // decimal: numbers line up on the right
      return Qt::AlignRight | Qt::AlignVCenter;
    case 'C':
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

// With no column list, a missing or empty snapshot still reports one column; otherwise the first
// row's width is used, so longer later rows show only that many cells.
int SnapshotModel::SnapshotColumns(const ui::ListSnapshot* s) const {
  if (!columns_.empty()) return static_cast<int>(columns_.size());
  if (s == nullptr || s->rows.empty()) return 1;
  return static_cast<int>(s->rows.front().size());
}

// The old counts are read before snapshot_ is replaced, because rowCount and columnCount read it;
// hidden_ and buttons_ are derived here once per snapshot rather than in data().
void SnapshotModel::SetSnapshot(std::shared_ptr<const ui::ListSnapshot> snapshot) {
  const int old_rows = rowCount();
  const int old_columns = columnCount();
  const int new_rows = snapshot ? static_cast<int>(snapshot->rows.size()) : 0;
  const int new_columns = SnapshotColumns(snapshot.get());
  hidden_ = snapshot ? ui::HiddenTreeRows(snapshot->levels) : std::vector<bool>();
  buttons_ = snapshot ? ui::TreeButtons(snapshot->levels) : std::vector<ui::TreeButton>();
  // With the same shape, say 10 rows by 3 columns before and after, one dataChanged over
  // (0,0)-(9,2) repaints the cells without the reset that clears a view's selection.
  if (old_rows == new_rows && old_columns == new_columns) {
    snapshot_ = std::move(snapshot);
    if (new_rows > 0) emit dataChanged(index(0, 0), index(new_rows - 1, new_columns - 1));
    return;
  }
  beginResetModel();
  snapshot_ = std::move(snapshot);
  endResetModel();
}

void SnapshotModel::SetColumns(std::vector<ui::ListColumn> columns) {
  // A new column count changes the model's shape and needs a reset; the same count only relabels
  // the headers.
  if (columns.size() != columns_.size()) {
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
    return;
  }
  columns_ = std::move(columns);
  if (!columns_.empty()) {
    emit headerDataChanged(Qt::Horizontal, 0, static_cast<int>(columns_.size()) - 1);
  }
}

void SnapshotModel::SetIcons(std::map<int32_t, QPixmap> icons) {
  icons_ = std::move(icons);
  // Cells hold icon ids that are looked up at draw time, so every cell is marked changed.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void SnapshotModel::SetLooks(std::map<int32_t, CellLook> looks) {
  // Equal style maps return early and emit nothing.
  if (looks == looks_) return;
  looks_ = std::move(looks);
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void SnapshotModel::SetPalette(const QPalette& palette) {
  if (palette == palette_) return;
  palette_ = palette;
  // Only a cell's own stored colours are resolved against palette_, so only snapshots that carry
  // such colours need a repaint.
  if (snapshot_ && !snapshot_->colors.empty() && rowCount() > 0) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }
}

const ui::ListCellColors* SnapshotModel::ColorsOf(size_t row, size_t column) const {
  // Callers must first check that snapshot_ is set; short or missing rows in the colour table give
  // nullptr.
  if (row >= snapshot_->colors.size() || column >= snapshot_->colors[row].size()) return nullptr;
  return &snapshot_->colors[row][column];
}

const CellLook* SnapshotModel::LookOf(size_t row, size_t column) const {
  if (row >= snapshot_->styles.size() || column >= snapshot_->styles[row].size()) return nullptr;
  const auto it = looks_.find(snapshot_->styles[row][column]);
  return it != looks_.end() ? &it->second : nullptr;
}

bool SnapshotModel::hidden(int row) const {
  // Rows beyond hidden_ count as shown.
  return row >= 0 && static_cast<size_t>(row) < hidden_.size() && hidden_[row];
}

void SnapshotModel::SetMarkColors(QColor text, QColor background) {
  mark_text_ = text;
  mark_background_ = background;
}

bool SnapshotModel::marked(int row) const {
  return snapshot_ && row >= 0 && static_cast<size_t>(row) < snapshot_->marked.size() &&
         snapshot_->marked[row];
}

int SnapshotModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !snapshot_) return 0;
  return static_cast<int>(snapshot_->rows.size());
}

int SnapshotModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return SnapshotColumns(snapshot_.get());
}

QVariant SnapshotModel::data(const QModelIndex& index, int role) const {
  // Columns are not checked here; each per-cell table below checks its own bounds instead.
  if (!index.isValid() || !snapshot_ || index.row() >= rowCount()) return {};
  const size_t row = static_cast<size_t>(index.row());
  const size_t column = static_cast<size_t>(index.column());
  // A colour of the cell's own, else of its style; none where neither sets one, so the list's
  // own look shows.
  auto colour = [&](int64_t ui::ListCellColors::*own_part, QColor CellLook::*part) -> QVariant {
    if (const ui::ListCellColors* own = ColorsOf(row, column)) {
      if (const QColor c = ColorFromStored(own->*own_part, palette_); c.isValid()) return c;
    }
    const CellLook* look = LookOf(row, column);
    if (look == nullptr || !(look->*part).isValid()) return {};
    return look->*part;
  };
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
      const std::vector<std::string>& cells = snapshot_->rows[row];
      if (column >= cells.size()) return QString();
      // A cell is one line: line breaks, tabs and other control characters show as blanks.
      QString text = QString::fromStdString(cells[column]);
      // For example "a\tb" is shown as "a b".
      for (QChar& c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = QLatin1Char(' ');
      }
      return text;
    }
    case Qt::TextAlignmentRole:
      if (column < columns_.size()) return QVariant::fromValue(AlignmentOf(columns_[column].align));
      return {};
    case Qt::DecorationRole: {
      if (row >= snapshot_->icons.size() || column >= snapshot_->icons[row].size()) return {};
      const auto it = icons_.find(snapshot_->icons[row][column]);
      if (it == icons_.end() || it->second.isNull()) return {};
      return it->second;
    }
    case Qt::BackgroundRole:
      // A marked row's mark colours override the cell's and its style's colours, but only when
      // they were set valid.
      if (marked(index.row()) && mark_background_.isValid()) return mark_background_;
      return colour(&ui::ListCellColors::background, &CellLook::background);
    case Qt::ForegroundRole:
      if (marked(index.row()) && mark_text_.isValid()) return mark_text_;
      return colour(&ui::ListCellColors::text, &CellLook::text);
    // The selected-state roles ignore marking and use only cell or style colours.
    case kSelectedTextRole:
      return colour(&ui::ListCellColors::selected_text, &CellLook::selected_text);
    case kSelectedBackgroundRole:
      return colour(&ui::ListCellColors::selected_background, &CellLook::selected_background);
    case Qt::FontRole: {
      const CellLook* look = LookOf(row, column);
      if (look == nullptr || !look->font) return {};
      return *look->font;
    }
    case Qt::ToolTipRole:
      if (row >= snapshot_->tips.size() || column >= snapshot_->tips[row].size() ||
          snapshot_->tips[row][column].empty()) {
        return {};
      }
      return QString::fromStdString(snapshot_->tips[row][column]);
    case kTreeLevelRole:
      // tree_column counts from one: with tree_column 2 only column 1 answers, and tree_column 0
      // matches no column.
      if (row >= snapshot_->levels.size() || column + 1 != snapshot_->tree_column) return {};
      return snapshot_->levels[row];
    case kTreeButtonRole:
      if (row >= buttons_.size() || column + 1 != snapshot_->tree_column) return {};
      return static_cast<int>(buttons_[row]);
    default:
      return {};
  }
}

QVariant SnapshotModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Only columns in the column list have headers; with none set, headers stay empty.
  if (orientation != Qt::Horizontal || section < 0) return {};
  const size_t column = static_cast<size_t>(section);
  if (column >= columns_.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(columns_[column].header);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(AlignmentOf(columns_[column].align));
    default:
      return {};
  }
}

}  // namespace platform::qt
