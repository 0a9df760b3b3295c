// Lists: a table over the list's snapshot. Presses report their row and column, as do double
// clicks and header clicks; a press on a tree button reports that instead. The list's edit
// controls sit over the chosen row's cells; a tree's rows below a closed row are hidden.
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include "platform/qt/list_delegate.h"
#include "platform/qt/list_indent.h"
#include "platform/qt/snapshot_model.h"
#include "platform/qt/stored_style.h"
#include "platform/qt/tree_column.h"
#include "platform/qt/widgets/widget_family.h"
#include "platform/qt/widgets/widget_support.h"
#include "platform/qt/window_mirror.h"

namespace platform::qt {
namespace {

using ui::ControlType;
using ui::FieldId;
using ui::Input;
using ui::KeyCode;
using ui::Prop;

constexpr ControlType kTypes[] = {ControlType::kList};

// Builds the extra key bits for a mouse code by adding ui::kShift, ui::kCtrl and ui::kAlt for each
// of those modifiers that is held; no other modifier counts. For example, a left press with Ctrl
// and Shift held is sent as kMouseLeft + kShift + kCtrl.
KeyCode MouseModifiers(Qt::KeyboardModifiers m) {
  KeyCode k = 0;
  if (m & Qt::ShiftModifier) k += ui::kShift;
  if (m & Qt::ControlModifier) k += ui::kCtrl;
  if (m & Qt::AltModifier) k += ui::kAlt;
  return k;
}

// A table view that turns presses, double clicks, mouse moves and keyboard moves into Input posted
// to the mirror. Rows and columns are 1-based in every Input, and 0 means the pointer was over no
// cell.
class ListView final : public QTableView {
 public:
  ListView(WindowMirror& mirror, FieldId field, QWidget* parent)
      : QTableView(parent), mirror_(mirror), field_(field) {
    // Without tracking, mouseMoveEvent would fire only while a button is held, and moves over the
    // rows would go unreported.
    setMouseTracking(true);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // A press on a tree button returns before the base class sees it, so Qt does not move the
    // current row.
    if (PressTreeButton(e)) return;
    Press(e, Input::Kind::kSelectRow, ui::kMouseLeft);
    // The base class runs after the Input is posted, so Qt still moves its own selection to the
    // pressed row.
    QTableView::mousePressEvent(e);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // A quick second press on a tree button presses it again.
    if (PressTreeButton(e)) return;
    Press(e, Input::Kind::kDoubleClick, ui::kMouseLeft2);
    QTableView::mouseDoubleClickEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QTableView::mouseMoveEvent(e);
    const QModelIndex at = indexAt(e->position().toPoint());
    // For example, the pointer over the third row gives 3, and the pointer below the last row
    // gives 0.
    const int32_t row = at.isValid() ? at.row() + 1 : 0;
    // Only a change of row is posted. Because last_move_row_ starts at -1, the first move is
    // always posted, even over empty space.
    if (row == last_move_row_) return;
    last_move_row_ = row;
    Input in;
    in.kind = Input::Kind::kMouseMoved;
    in.field = field_;
    in.row = row;
    // Carries the left button while dragging, and 0 otherwise.
    in.key = (e->buttons() & Qt::LeftButton) ? ui::kMouseLeft : 0;
    const QPoint mouse = mirror_.MouseInWindowUnits(e->globalPosition().toPoint());
    in.mouse_x = mouse.x();
    in.mouse_y = mouse.y();
    mirror_.Post(in);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // The current cell is read before and after Qt handles the key; only a change of row posts
    // anything. A key that moves along the same row is not reported.
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(e);
    const QModelIndex after = currentIndex();
    // Moving with the keys chooses a row as a click does, without a mouse code.
    if (after.isValid() && after.row() != before.row()) {
      Input in;
      in.kind = Input::Kind::kSelectRow;
      in.field = field_;
      in.row = after.row() + 1;
      in.column = after.column() + 1;
      mirror_.Post(in);
    }
  }

 private:
  // A left press on the tree button of a row goes to the runtime as that, and the row is
  // not chosen. True when the press was on one.
  bool PressTreeButton(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return false;
    const QPoint at = e->position().toPoint();
    const QModelIndex cell = indexAt(at);
    // Only tree cells carry a level; an invalid level means the list shows no tree here.
    const QVariant level = cell.data(SnapshotModel::kTreeLevelRole);
    // All three checks must pass: the cell is a tree cell, its row has a button, and the point
    // lies inside TreeButtonRect, which is computed from the cell's rectangle and its level.
    if (!level.isValid() || cell.data(SnapshotModel::kTreeButtonRole).toInt() == 0 ||
        !TreeButtonRect(visualRect(cell), level.toInt()).contains(at)) {
      return false;
    }
    Input in;
    in.kind = Input::Kind::kTreeButton;
    in.field = field_;
    in.row = cell.row() + 1;
    // The tree button press carries the held modifiers, just as a row press does.
    in.key = ui::kMouseLeft + MouseModifiers(e->modifiers());
    mirror_.Post(in);
    return true;
  }

  void Press(QMouseEvent* e, Input::Kind kind, KeyCode button) {
    // A right or middle press posts nothing, but mousePressEvent still hands it to the base class.
    if (e->button() != Qt::LeftButton) return;
    const QModelIndex at = indexAt(e->position().toPoint());
    Input in;
    in.kind = kind;
    in.field = field_;
    // A press below the last row posts row 0 and column 0, so the runtime can tell it apart from a
    // press on a row.
    in.row = at.isValid() ? at.row() + 1 : 0;
    in.column = at.isValid() ? at.column() + 1 : 0;
    in.key = button + MouseModifiers(e->modifiers());
    const QPoint mouse = mirror_.MouseInWindowUnits(e->globalPosition().toPoint());
    in.mouse_x = mouse.x();
    in.mouse_y = mouse.y();
    mirror_.Post(in);
  }

  WindowMirror& mirror_;
  const FieldId field_;
  // Starts at -1, a value no real row or the empty area (0) can have.
  int32_t last_move_row_ = -1;
};

// The list's edit controls sit over the chosen row's cell of their column, and follow
// scrolling.
void PlaceEditors(WindowMirror& mirror, FieldId list_field) {
  WidgetItem* item = mirror.Find(list_field);
  // The item may be gone, or its widget already destroyed; in either case nothing is placed.
  if (item == nullptr || !item->widget) return;
  auto* list = static_cast<ListView*>(item->widget.data());
  // Properties are keyed by (property, index). An EditControl at index n names, as number text,
  // the editor for column n. For example, index 2 with selected 5 gives the cell at model row 4,
  // column 1.
  for (const auto& [slot, value] : item->view.properties) {
    if (slot.first != static_cast<int32_t>(Prop::EditControl)) continue;
    WidgetItem* editor = mirror.Find(static_cast<FieldId>(TextToNumber(value)));
    if (editor == nullptr || !editor->widget) continue;
    // selected is 1-based, so 0 gives row -1, an invalid index, and the editor is hidden.
    const int row = item->view.selected - 1;
    const QModelIndex cell = item->model->index(row, slot.second - 1);
    const QRect rect = list->visualRect(cell);
    // A hidden column or a row scrolled out of view fails this check, so the editor is hidden
    // rather than left over some other cell.
    const bool on_screen =
        cell.isValid() && rect.isValid() && list->viewport()->rect().intersects(rect);
    if (on_screen) {
      // The cell's rectangle is in viewport coordinates and is moved into the mirror's client
      // coordinates before the editor is placed.
      const QPoint at = list->viewport()->mapTo(mirror.client(), rect.topLeft());
      editor->widget->setGeometry(QRect(at, rect.size()));
      editor->widget->raise();
    }
    // An editor the program hid stays hidden even when its cell is on screen.
    editor->widget->setVisible(on_screen && editor->view.visible);
  }
}

// The looks of the list's style numbers: its font and colour properties at an index above 0.
std::map<int32_t, CellLook> CellLooks(const StoredProperties& props, const QFont& font,
                                      const QPalette& palette) {
  constexpr Prop kParts[] = {
      Prop::Font,  Prop::FontSize,      Prop::FontStyle,        Prop::FontColor,
      Prop::Color, Prop::SelectedColor, Prop::SelectedFillColor};
  std::set<int32_t> styles;
  for (const auto& [slot, value] : props) {
    // Index 0 holds the list's own look, so only indices above 0 are style numbers. FontColor and
    // Color both set at index 3 yield the single style 3.
    if (slot.second > 0 &&
        std::ranges::find(kParts, static_cast<Prop>(slot.first)) != std::end(kParts)) {
      styles.insert(slot.second);
    }
  }
  std::map<int32_t, CellLook> looks;
  for (const int32_t n : styles) {
    CellLook& look = looks[n];
    const std::string face = PropOf(props, Prop::Font, n);
    const auto size = static_cast<int32_t>(Number(props, Prop::FontSize, 0, n));
    const auto style = static_cast<int32_t>(Number(props, Prop::FontStyle, 0, n));
    // The font is built only when a face, size or style was stored; otherwise look.font is left as
    // it was made.
    if (!face.empty() || size > 0 || style > 0) look.font = FontFromStored(font, face, size, style);
    // A colour that was never stored is read as kNoColor and passed to ColorFromStored with the
    // list's palette.
    auto colour = [&](Prop p) { return ColorFromStored(Number(props, p, kNoColor, n), palette); };
    look.text = colour(Prop::FontColor);
    look.background = colour(Prop::Color);
    look.selected_text = colour(Prop::SelectedColor);
    look.selected_background = colour(Prop::SelectedFillColor);
  }
  return looks;
}

// Columns, headers, indents, line height and the chosen row as the program last set them.
void ApplyList(WindowMirror& mirror, WidgetItem& item) {
  auto* list = static_cast<ListView*>(item.widget.data());
  const ui::ControlView& v = item.view;
  const ui::TextMetrics m = mirror.metrics();
  // The model learns the columns first, so the column indices used for hiding and widths below
  // exist.
  item.model->SetColumns(v.columns);
  bool any_header = false;
  for (size_t c = 0; c < v.columns.size(); ++c) {
    const int column = static_cast<int>(c);
    const ui::ListColumn& col = v.columns[c];
    any_header = any_header || !col.header.empty();
    // A column of width 0 is hidden.
    list->setColumnHidden(column, col.width <= 0);
    // Widths are stored in dialog units and turned into pixels with the window's text metrics.
    if (col.width > 0) list->setColumnWidth(column, ui::HorizontalPixels(col.width, m));
  }
  // The header row shows only when at least one column has header text.
  list->horizontalHeader()->setVisible(any_header);
  // The icon column's pictures, read again only when the program named others.
  std::map<int32_t, std::string> icon_names;
  for (const auto& [slot, value] : v.properties) {
    if (slot.first == static_cast<int32_t>(Prop::IconList) && !value.empty())
      icon_names[slot.second] = value;
  }
  // Comparing with the names loaded last time keeps each Apply from loading the pictures again.
  if (icon_names != item.icon_names) {
    std::map<int32_t, QPixmap> icons;
    for (const auto& [number, name] : icon_names) icons[number] = LoadPicture(name);
    item.model->SetIcons(std::move(icons));
    item.icon_names = std::move(icon_names);
  }
  item.model->SetLooks(CellLooks(v.properties, list->font(), list->palette()));
  item.model->SetPalette(list->palette());
  if (auto* delegate = dynamic_cast<ListDelegate*>(list->itemDelegate())) {
    std::vector<int> indents_px;
    for (int32_t du : ColumnIndents(PropOf(v.properties, Prop::Format))) {
      indents_px.push_back(ui::HorizontalPixels(du, m));
    }
    delegate->SetIndents(std::move(indents_px));
  }
  const int64_t line_du = Number(v.properties, Prop::LineHeight, 0);
  // A stored LineHeight above 0 is in dialog units. Otherwise the row is the font height plus 4;
  // for example, a 13-pixel font gives 17.
  const int line_px = line_du > 0 ? ui::VerticalPixels(static_cast<int32_t>(line_du), m)
                                  : list->fontMetrics().height() + 4;
  list->verticalHeader()->setDefaultSectionSize(line_px);
  // Keeping the minimum no greater than line_px stops the header from raising a line height
  // smaller than 8 pixels.
  list->verticalHeader()->setMinimumSectionSize(std::min(line_px, 8));
  const int row = v.selected - 1;
  if (row >= 0 && row < item.model->rowCount()) {
    const QModelIndex at = item.model->index(row, std::max(0, list->currentIndex().column()));
    // Rows are reselected and scrolled only when the row changes, so an Apply that does not move
    // the choice leaves the user's scroll position alone.
    if (list->currentIndex().row() != row) {
      list->selectionModel()->setCurrentIndex(
          at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      list->scrollTo(at);
    }
  } else {
    list->selectionModel()->clearSelection();
  }
  // Editors are placed last, after row heights, widths and the selection they depend on are set.
  PlaceEditors(mirror, v.field);
}

class ListFamily final : public WidgetFamily {
 public:
  std::span<const ControlType> types() const override { return kTypes; }
  bool takes_buddy() const override { return true; }

  QWidget* Make(WindowMirror& mirror, WidgetItem& item) const override {
    const FieldId field = item.view.field;
    auto* w = MakeChild<ListView>(mirror, field, mirror.client());
    item.model = MakeChild<SnapshotModel>(w);
    w->setModel(item.model);
    w->setItemDelegate(MakeChild<ListDelegate>(w));
    // Whole rows are chosen, one at a time, and cells are never edited in place; edits go through
    // the list's edit controls.
    w->setSelectionBehavior(QAbstractItemView::SelectRows);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->setShowGrid(false);
    w->setWordWrap(false);
    // The runtime clips a cell; "..." would show characters the data does not hold.
    w->setTextElideMode(Qt::ElideNone);
    w->setTabKeyNavigation(false);
    w->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A list scrolls sideways only when it was given HSCROLL.
    w->setHorizontalScrollBarPolicy(
        Flag(item.view.properties, Prop::HScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    w->verticalHeader()->hide();
    // Fixed row heights keep a list of any length cheap to lay out and scroll.
    w->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    w->horizontalHeader()->setHighlightSections(false);
    w->horizontalHeader()->setSectionsClickable(true);
    // The last column stretches to fill whatever width the others leave.
    w->horizontalHeader()->setStretchLastSection(true);
    w->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const QPalette pal = w->palette();
    item.model->SetMarkColors(pal.color(QPalette::HighlightedText), pal.color(QPalette::Highlight));
    QObject::connect(w->horizontalHeader(), &QHeaderView::sectionPressed, w,
                     [&mirror, field](int section) {
                       // Sections pressed while the mirror is applying the program's changes are
                       // not reported as clicks.
                       if (mirror.applying()) return;
                       Input in;
                       in.kind = Input::Kind::kHeaderClick;
                       in.field = field;
                       in.column = section + 1;
                       in.key = ui::kMouseLeft;
                       mirror.Post(in);
                     });
    // The lambda looks the list up by its field each time it runs, so it places editors from the
    // view as it stands then.
    auto follow = [&mirror, field] { PlaceEditors(mirror, field); };
    // Scrolling either way or resizing a column moves the cells, so the editors are placed again.
    QObject::connect(w->verticalScrollBar(), &QScrollBar::valueChanged, w, follow);
    QObject::connect(w->horizontalScrollBar(), &QScrollBar::valueChanged, w, follow);
    QObject::connect(w->horizontalHeader(), &QHeaderView::sectionResized, w, follow);
    TagObject(w->viewport(), mirror.handle(), field);
    TagObject(w->horizontalHeader(), mirror.handle(), field);
    return w;
  }

  void Apply(WindowMirror& mirror, WidgetItem& item, const QRect& /*rect*/) const override {
    // The rectangle is not used; the list lays itself out from the stored view.
    ApplyList(mirror, item);
  }

  void PushSnapshot(WindowMirror& mirror, WidgetItem& item,
                    std::shared_ptr<const ui::ListSnapshot> snapshot) const override {
    // The old snapshot must be read before it is replaced: a non-empty levels means that snapshot
    // was a tree.
    const bool was_tree = item.model->snapshot() && !item.model->snapshot()->levels.empty();
    item.model->SetSnapshot(std::move(snapshot));
    // Row hiding is reset whenever the old or the new snapshot is a tree. Rows a former tree hid
    // are then set from the new model, and a plain list replacing a plain list skips the loop.
    if (was_tree || !item.model->snapshot()->levels.empty()) {
      auto* list = static_cast<ListView*>(item.widget.data());
      for (int row = 0; row < item.model->rowCount(); ++row) {
        list->setRowHidden(row, item.model->hidden(row));
      }
    }
    // ApplyList runs after the new snapshot is in, so the chosen row is checked against the new
    // row count.
    ApplyList(mirror, item);
  }

  // An edit control of the list follows the list.
  void OtherChanged(WindowMirror& mirror, WidgetItem& item, FieldId changed) const override {
    for (const auto& [slot, value] : item.view.properties) {
      // Only a change to one of this list's own editors leads to the editors being placed again.
      if (slot.first == static_cast<int32_t>(Prop::EditControl) && TextToNumber(value) == changed) {
        PlaceEditors(mirror, item.view.field);
      }
    }
  }
};

}  // namespace

const WidgetFamily& ListWidgets() {
  // A function-local static, built on the first call; every later call returns that same family.
  static const ListFamily family;
  return family;
}

}  // namespace platform::qt
