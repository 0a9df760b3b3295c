/*
 * Implements the list control, which shows either a queue's entries or a fixed '|'-separated text,
 * with columns parsed from a FORMAT string. ParseListFormat turns the format into ListColumn
 * records; their queue_field numbers, together with ModifierField, say which queue fields hold
 * each column's text and its icon, style, colour, tree level and tip values. The cell readers use
 * those numbers to read one row on demand. TakeSnapshot gathers every cell into a ListSnapshot,
 * and Flush pushes that snapshot to the display backend after the control's own view, whenever the
 * format or text changed or the queue's change count moved. Opening tree branches and marking rows
 * write back into the queue through WriteEntryField, which leaves the program's record buffer as
 * it found it.
 */
#include "platform/ui/list_control.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/core/fixed_string.h"
#include "platform/core/format.h"
#include "platform/core/queue.h"
#include "platform/ui/runtime_lock.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// True when the column's flags hold any one of `letters`, so "IJ" matches a column with I, with J,
// or with both.
bool Has(const ListColumn& c, std::string_view letters) {
  return c.flags.find_first_of(letters) != std::string::npos;
}

// The values a column's modifiers take, in the order their fields follow the column's own,
// with the number of fields each takes.
struct ModifierSlot {
  std::string_view letters;
  size_t fields;
};
// This order is the order of the fields that follow the column's text. A column with "*" and "Y"
// has its four colours in the next four fields and its style after them; an absent modifier takes
// no field.
constexpr ModifierSlot kModifierSlots[] = {{"*", 4}, {"IJ", 1}, {"T", 1}, {"Y", 1}, {"P", 1}};

// Queue fields a column uses after its own, by its modifiers.
size_t ExtraFields(const ListColumn& c) {
  size_t extra = 0;
  for (const ModifierSlot& slot : kModifierSlots) {
    if (Has(c, slot.letters)) extra += slot.fields;
  }
  return extra;
}

// Writes field `field` of entry `row`. The queue has no write of one entry in place, so the
// buffer is kept, the entry read, changed and put back, and the buffer restored; the
// program's buffer is as it was, only POINTER and the error state moved.
// TODO(queue): write the entry field in place once the queue offers it, keeping POINTER.
void WriteEntryField(QueueBase& q, size_t row, size_t field, std::string_view value) {
  std::vector<std::string> saved;
  saved.reserve(q.FieldCount());
  for (size_t n = 1; n <= q.FieldCount(); ++n) saved.push_back(q.GetText(n));
  // When Get finds no entry at `row`, nothing is written, yet the buffer is still restored below.
  if (q.Get(row)) {
    q.SetText(field, value);
    q.Put();
  }
  for (size_t n = 1; n <= q.FieldCount(); ++n) q.SetText(n, saved[n - 1]);
}

}  // namespace

// Example: "20L*30L" gives a first column of width 20 with align 'L' and flag '*', reading field
// 1. Its four colour fields take fields 2 to 5, so the second column, of width 30, reads field 6.
// A '#n#' sets the field outright, and the next column counts on from it.
std::vector<ListColumn> ParseListFormat(std::string_view f) {
  std::vector<ListColumn> columns;
  size_t next_field = 1;
  size_t i = 0;
  while (i < f.size()) {
    if (!IsDigit(f[i])) {  // group brackets and stray characters belong to no column
      ++i;
      continue;
    }
    ListColumn col;
    while (i < f.size() && IsDigit(f[i])) col.width = col.width * 10 + (f[i++] - '0');
    if (i < f.size() && std::isalpha(static_cast<unsigned char>(f[i]))) col.align = f[i++];
    bool explicit_field = false;
    // Modifiers, header and picture, up to the next column's width.
    while (i < f.size() && !IsDigit(f[i]) && f[i] != '[' && f[i] != ']') {
      const char c = f[i];
      // A parenthesised part is skipped whole; an unclosed one ends the parse of the format.
      if (c == '(') {
        const size_t close = f.find(')', i);
        i = close == std::string_view::npos ? f.size() : close + 1;
      } else if (c == '~') {
        const size_t close = f.find('~', i + 1);
        if (close == std::string_view::npos) {
          i = f.size();
          break;
        }
        col.header = std::string(f.substr(i + 1, close - i - 1));
        i = close + 1;
        if (i < f.size() && std::isalpha(static_cast<unsigned char>(f[i]))) ++i;  // its align
      } else if (c == '@') {
        const size_t close = f.find('@', i + 1);
        if (close == std::string_view::npos) {
          i = f.size();
          break;
        }
        // The picture keeps both of its '@' characters; Cell drops the last one before formatting.
        col.picture = std::string(f.substr(i, close - i + 1));
        i = close + 1;
      } else if (c == '#') {
        size_t j = i + 1;
        size_t n = 0;
        while (j < f.size() && IsDigit(f[j])) n = n * 10 + (f[j++] - '0');
        if (j < f.size() && f[j] == '#') ++j;
        // "#0#", or a '#' with no digits, leaves the field to be counted on as if no '#' were
        // there.
        if (n > 0) {
          col.queue_field = n;
          explicit_field = true;
        }
        i = j;
      } else {
        // Any other character, including letters after the alignment and a stray '|', is kept as a
        // flag; Has then looks among the flags for the modifier letters.
        col.flags.push_back(c);
        ++i;
      }
    }
    if (!explicit_field) col.queue_field = next_field;
    next_field = col.queue_field + 1 + ExtraFields(col);
    columns.push_back(std::move(col));
  }
  return columns;
}

// Example: for a column reading field 1 with flags "*Y", the colours are at fields 2 to 5 and the
// style at field 6, while asking for 'T' answers 0. 'J' finds the same field as 'I'.
size_t ModifierField(const ListColumn& column, char modifier) {
  size_t field = column.queue_field + 1;
  for (const ModifierSlot& slot : kModifierSlots) {
    const bool has = Has(column, slot.letters);
    if (slot.letters.find(modifier) != std::string_view::npos) return has ? field : 0;
    if (has) field += slot.fields;
  }
  return 0;
}

ListControl::ListControl(Window& window, FieldId field, ControlType type, std::string equate,
                         FieldId parent)
    : Control(window, field, type, std::move(equate), parent, ListProperties()) {}

// The queue is borrowed. Any text entries set from FROM are dropped, and the next Flush pushes a
// fresh snapshot.
void ListControl::From(QueueBase& queue) {
  queue_ = &queue;
  entries_.clear();
  snapshot_due_ = true;
  MarkDirty();
}

// Example: "Red|#R|Blue" gives Red with value R, and Blue with none. A '#' entry that comes first,
// or that follows an entry which already has a value, is an entry of its own. "" gives no entries,
// while "a|" gives "a" and one empty entry.
void ListControl::FromText(std::string_view entries) {
  queue_ = nullptr;
  entries_.clear();
  size_t start = 0;
  while (start <= entries.size() && !entries.empty()) {
    const size_t bar = entries.find('|', start);
    const size_t end = bar == std::string_view::npos ? entries.size() : bar;
    const std::string_view entry = entries.substr(start, end - start);
    if (!entry.empty() && entry[0] == '#' && !entries_.empty() && !entries_.back().value) {
      entries_.back().value = std::string(entry.substr(1));
    } else {
      entries_.push_back({std::string(entry), std::nullopt});
    }
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  snapshot_due_ = true;
  MarkDirty();
}

size_t ListControl::Rows() const { return queue_ ? queue_->Records() : entries_.size(); }

// Rows and columns count from 1, and anything out of range answers empty. Without a format, column
// n of a queue list is queue field n; with a format, it is the column's queue_field.
std::string ListControl::Cell(size_t row, size_t column) const {
  if (row < 1 || row > Rows()) return {};
  if (!queue_) return column == 1 ? entries_[row - 1].text : std::string();
  size_t field = column;
  if (!columns_.empty()) {
    if (column < 1 || column > columns_.size()) return {};
    field = columns_[column - 1].queue_field;
  }
  if (field < 1 || field > queue_->FieldCount()) return {};
  const std::string value = queue_->EntryText(row, field);
  const std::string& picture = columns_.empty() ? std::string() : columns_[column - 1].picture;
  if (picture.size() < 2) return std::string(ClipView(value));
  // The picture stands between two '@' in the format ("@s20@", "@n5@").
  return std::string(
      ClipView(Format(value, std::string_view(picture).substr(0, picture.size() - 1))));
}

int32_t ListControl::CellIcon(size_t row, size_t column) const {
  return static_cast<int32_t>(CellNumber(row, column, 'I'));
}

int32_t ListControl::CellStyle(size_t row, size_t column) const {
  return static_cast<int32_t>(CellNumber(row, column, 'Y'));
}

// The colours come from the four fields starting at the '*' one: text, background, selected text
// and selected background. A field past the queue's last one reads as -1.
ListCellColors ListControl::CellColors(size_t row, size_t column) const {
  const size_t first = CellField(row, column, '*');
  ListCellColors colors;
  if (first == 0) return colors;
  // A LONG holds a system colour (80000000h + n) as a negative number: its bits are the
  // colour. -1 stays none.
  auto read = [&](size_t field) -> int64_t {
    if (field > queue_->FieldCount()) return -1;
    const auto stored = static_cast<int64_t>(queue_->EntryNumber(row, field));
    // Example: 80000005h stored in a LONG reads as -2147483643; adding 2^32 gives 2147483653,
    // which is 80000005h again.
    return stored < -1 && stored >= std::numeric_limits<int32_t>::min()
               ? stored + (int64_t{1} << 32)
               : stored;
  };
  colors.text = read(first);
  colors.background = read(first + 1);
  colors.selected_text = read(first + 2);
  colors.selected_background = read(first + 3);
  return colors;
}

std::string ListControl::CellTip(size_t row, size_t column) const {
  const size_t field = CellField(row, column, 'P');
  return field == 0 ? std::string() : std::string(ClipView(queue_->EntryText(row, field)));
}

// Answers 0 for a text list, for a list without a format, for a row or column out of range, for a
// column without the modifier, or for a field past the queue's last one. Callers treat 0 as no
// value.
size_t ListControl::CellField(size_t row, size_t column, char modifier) const {
  if (!queue_ || row < 1 || row > Rows() || column < 1 || column > columns_.size()) return 0;
  const size_t field = ModifierField(columns_[column - 1], modifier);
  return field <= queue_->FieldCount() ? field : 0;
}

int64_t ListControl::CellNumber(size_t row, size_t column, char modifier) const {
  const size_t field = CellField(row, column, modifier);
  return field == 0 ? 0 : static_cast<int64_t>(queue_->EntryNumber(row, field));
}

size_t ListControl::TreeColumn() const {
  for (size_t c = 0; c < columns_.size(); ++c) {
    if (Has(columns_[c], "T")) return c + 1;
  }
  return 0;
}

// The level is 0 when no column has 'T'.
int32_t ListControl::TreeLevel(size_t row) const {
  const size_t column = TreeColumn();
  return column == 0 ? 0 : static_cast<int32_t>(CellNumber(row, column, 'T'));
}

std::vector<int32_t> ListControl::TreeLevels() const {
  std::vector<int32_t> levels;
  if (queue_ == nullptr || TreeColumn() == 0) return levels;
  levels.reserve(Rows());
  for (size_t r = 1; r <= Rows(); ++r) levels.push_back(TreeLevel(r));
  return levels;
}

// A row inside a hidden branch, as HiddenTreeRows decides, shows no button, whatever TreeButtons
// would answer for it.
TreeButton ListControl::TreeButtonOf(int32_t row) const {
  const std::vector<int32_t> levels = TreeLevels();
  if (row < 1 || static_cast<size_t>(row) > levels.size()) return TreeButton::kNone;
  if (HiddenTreeRows(levels)[row - 1]) return TreeButton::kNone;
  return TreeButtons(levels)[row - 1];
}

// Writes TreeDepth(level) to open, or its negative to close, into the 'T' field of the tree
// column. Answers false, writing nothing, when the row has no such field or the level already has
// the wanted value.
bool ListControl::SetTreeOpen(int32_t row, bool open) {
  AssertRuntimeLockHeld();
  if (row < 1) return false;
  const size_t column = TreeColumn();
  const size_t field = column == 0 ? 0 : CellField(row, column, 'T');
  if (field == 0) return false;
  const int32_t level = TreeLevel(row);
  const int32_t wanted = open ? TreeDepth(level) : -TreeDepth(level);
  if (wanted == level) return false;
  WriteEntryField(*queue_, row, field, std::to_string(wanted));
  return true;
}

// A column property the program set itself wins; only while that setting is empty does the
// format's header or width show.
std::string ListControl::Get(Prop p, int32_t index) const {
  switch (p) {
    case Prop::ColumnHeader:
    case Prop::ColumnWidth:
    case Prop::ColumnResizable: {
      if (index < 1 || static_cast<size_t>(index) > columns_.size()) return {};
      const std::string set = Control::Get(p, index);
      if (!set.empty()) return set;
      const ListColumn& c = columns_[index - 1];
      if (p == Prop::ColumnHeader) return c.header;
      if (p == Prop::ColumnWidth) return std::to_string(c.width);
      return std::to_string(c.queue_field);  // non-empty while the column exists
    }
    default:
      return Control::Get(p, index);
  }
}

void ListControl::Set(Prop p, std::string_view value, int32_t index) {
  AssertRuntimeLockHeld();
  switch (p) {
    case Prop::Format:
      Control::Set(p, value, index);
      columns_ = ParseListFormat(value);
      snapshot_due_ = true;
      return;
    case Prop::From:
      FromText(value);
      Control::Set(p, value, index);
      return;
    case Prop::Selected: {
      // Example with 3 rows: 7 becomes 3 and -2 becomes 0; with no rows, every value becomes 0. A
      // result of 0 records that the program chose no row, which View then respects.
      int64_t row = static_cast<int64_t>(TextToNumber(value));
      const int64_t rows = static_cast<int64_t>(Rows());
      if (row < 0 || row > rows) row = rows == 0 ? 0 : (row < 0 ? 0 : rows);
      chose_none_ = row == 0;
      Control::Set(p, std::to_string(row), index);
      return;
    }
    case Prop::EditControl: {
      // The in-place editor of a column shows over the list only while it is set: the one
      // it replaces is hidden, the new one shown.
      const auto before = static_cast<FieldId>(GetNumber(p, index));
      Control::Set(p, value, index);
      const auto after = static_cast<FieldId>(GetNumber(p, index));
      if (before == after) return;
      // The list's own field is never hidden or shown here, so naming the list itself as its
      // editor changes nothing on screen.
      if (Control* old = window().control(before); old != nullptr && before != field()) {
        old->Set(Prop::Hide, "1");
      }
      if (Control* now = window().control(after); now != nullptr && after != field()) {
        now->Set(Prop::Hide, "");
      }
      return;
    }
    // The list's handlers write these properties through Control::Set directly (SetMouseDown,
    // SetHover, SetTreeRow), bypassing this override.
    case Prop::MouseDownRow:
    case Prop::MouseDownField:
    case Prop::MouseMoveRow:
    case Prop::MouseState:
    case Prop::TreeRow:
      return;  // reported by the list, not set by the program
    default:
      Control::Set(p, value, index);
  }
}

void ListControl::MarkRows(int32_t row, MarkMode mode) {
  // Marks live in the queue field mark_field_ as 0 or 1. Nothing changes when there is no queue,
  // when that field is out of range, or when the row lies outside the queue.
  if (queue_ == nullptr || mark_field_ < 1 || mark_field_ > queue_->FieldCount()) return;
  const int32_t rows = static_cast<int32_t>(queue_->Records());
  if (row < 1 || row > rows) return;
  auto marked = [&](int32_t r) { return queue_->EntryNumber(r, mark_field_) != 0; };
  auto mark = [&](int32_t r, bool on) {
    // Only rows whose mark differs are written, and each write costs a full buffer save and
    // restore in WriteEntryField.
    if (marked(r) != on) WriteEntryField(*queue_, r, mark_field_, on ? "1" : "0");
  };
  switch (mode) {
    case MarkMode::kToggle:
      mark(row, !marked(row));
      break;
    case MarkMode::kRange: {
      // Example: with row 5 selected, a range click on row 2 marks rows 2 to 5 and clears every
      // other row. With no row selected, only the clicked row is marked.
      const int32_t from = selected() >= 1 ? selected() : row;
      for (int32_t r = 1; r <= rows; ++r)
        mark(r, r >= std::min(from, row) && r <= std::max(from, row));
      break;
    }
    case MarkMode::kOnly:
      for (int32_t r = 1; r <= rows; ++r) mark(r, r == row);
      break;
  }
}

void ListControl::SetMouseDown(int32_t row, int32_t column) {
  Control::Set(Prop::MouseDownRow, std::to_string(row));
  Control::Set(Prop::MouseDownField, std::to_string(column));
}

void ListControl::SetHover(int32_t row, int32_t buttons) {
  Control::Set(Prop::MouseMoveRow, std::to_string(row));
  Control::Set(Prop::MouseState, std::to_string(buttons));
}

void ListControl::SetTreeRow(int32_t row) { Control::Set(Prop::TreeRow, std::to_string(row)); }

// Entries of a FROM text that carry a '#' value map that value to their shown text; any other
// value falls back to the control's own conversion.
std::string ListControl::ScreenTextFor(std::string_view value) const {
  for (const Entry& e : entries_) {
    if (e.value && TextEqual(*e.value, value)) return e.text;
  }
  return Control::ScreenTextFor(value);
}

// The reverse lookup: a shown text that matches an entry's text gives that entry's '#' value. In
// both directions, the first matching entry wins.
std::string ListControl::VariableTextFor(std::string_view text) const {
  for (const Entry& e : entries_) {
    if (e.value && TextEqual(e.text, text)) return *e.value;
  }
  return Control::VariableTextFor(text);
}

void ListControl::SetScreenTextFromProgram(std::string_view text) {
  Control::SetScreenTextFromProgram(text);
  // Only text lists that take text select a row to match the new text: the first entry whose text
  // equals it. Selected is set only when that row is not already the one selected.
  if (queue_ != nullptr || !TakesText()) return;
  for (size_t r = 0; r < entries_.size(); ++r) {
    if (!TextEqual(entries_[r].text, text)) continue;
    if (selected() != static_cast<int32_t>(r + 1))
      SetNumber(Prop::Selected, static_cast<int64_t>(r + 1));
    return;
  }
}

ControlView ListControl::View() const {
  ControlView v = Control::View();
  // A list with rows shows a row chosen: the first while the program chose none, unless it
  // took the selection off.
  if (v.selected == 0 && !chose_none_ && Rows() > 0) v.selected = 1;
  v.columns = columns_;
  for (size_t i = 0; i < v.columns.size(); ++i) {
    const int32_t index = static_cast<int32_t>(i + 1);
    // Header and width are read through Get, so a value the program set overrides the one from the
    // format.
    v.columns[i].header = Get(Prop::ColumnHeader, index);
    v.columns[i].width = static_cast<int32_t>(GetNumber(Prop::ColumnWidth, index));
  }
  return v;
}

std::shared_ptr<const ListSnapshot> ListControl::TakeSnapshot() const {
  auto s = std::make_shared<ListSnapshot>();
  const size_t rows = Rows();
  // A text list has a single column. A queue list without a format shows each queue field as a
  // column; with a format, it shows the format's columns.
  const size_t cols = queue_ ? (columns_.empty() ? queue_->FieldCount() : columns_.size()) : 1;
  s->rows.reserve(rows);
  for (size_t r = 1; r <= rows; ++r) {
    std::vector<std::string> cells;
    cells.reserve(cols);
    for (size_t c = 1; c <= cols; ++c) cells.push_back(Cell(r, c));
    s->rows.push_back(std::move(cells));
  }
  auto any = [&](std::string_view letters) {
    return queue_ != nullptr && std::any_of(columns_.begin(), columns_.end(),
                                            [&](const ListColumn& c) { return Has(c, letters); });
  };
  // One value per cell, for the lists whose format asks for it.
  auto per_cell = [&](auto& table, auto value) {
    // Each table gets one entry per row, and within it one value per format column, so its shape
    // follows columns_.
    table.resize(rows);
    for (size_t r = 1; r <= rows; ++r) {
      for (size_t c = 1; c <= columns_.size(); ++c) table[r - 1].push_back(value(r, c));
    }
  };
  if (any("IJ")) per_cell(s->icons, [&](size_t r, size_t c) { return CellIcon(r, c); });
  if (any("Y")) per_cell(s->styles, [&](size_t r, size_t c) { return CellStyle(r, c); });
  if (any("*")) per_cell(s->colors, [&](size_t r, size_t c) { return CellColors(r, c); });
  if (any("P")) per_cell(s->tips, [&](size_t r, size_t c) { return CellTip(r, c); });
  s->levels = TreeLevels();
  s->tree_column = TreeColumn();
  // Marks are sent only when mark_field_ is a field of the queue; otherwise marked stays empty.
  if (queue_ && mark_field_ >= 1 && mark_field_ <= queue_->FieldCount()) {
    for (size_t r = 1; r <= rows; ++r)
      s->marked.push_back(queue_->EntryNumber(r, mark_field_) != 0);
  }
  // Recording the queue's change count now lets SnapshotStale tell later whether the queue has
  // changed since this snapshot.
  s->queue_change_count = queue_ ? queue_->change_count() : 0;
  return s;
}

bool ListControl::SnapshotStale() const {
  // A text list counts as 0 on both sides, so only snapshot_due_ can make it stale.
  return snapshot_due_ || (queue_ ? queue_->change_count() : 0) != pushed_change_count_;
}

void ListControl::Flush(Badge<Window> key, DisplayBackend& backend, WindowHandle window) {
  // New rows may change the row shown chosen (the first, once there are rows).
  const bool stale = SnapshotStale();
  // Marking the control dirty first makes the base Flush send its view again, so the control is
  // updated before its rows arrive. The change count is recorded before the push, so the same
  // change is not pushed twice.
  if (stale) MarkDirty();
  Control::Flush(key, backend, window);
  if (!stale) return;
  snapshot_due_ = false;
  pushed_change_count_ = queue_ ? queue_->change_count() : 0;
  backend.PushListSnapshot(window, field(), TakeSnapshot());
}

}  // namespace platform::ui
