/*
 * Drives the program's Qt widgets as a person would, for tests and screenshots. Each action
 * resolves a control's equate through the window's declared structure to a field, then to the
 * mirror's widget or action, acts on it with QTest mouse or key events, and calls Settle so the
 * program's threads and the display catch up before the next step. Tabs are reached through their
 * sheet's tab bar, since they are found by declaration rather than by a widget of their own. List
 * queries read the table view's model. The calls share only the borrowed runtime and display.
 */
#include "platform/testing/qt_user.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include "platform/qt/settle.h"
#include "platform/ui/control_family.h"
#include "platform/ui/structure.h"

namespace platform::testing {
namespace {

using platform::qt::WindowMirror;
using platform::ui::FieldId;

// Maps an equate to its field through the window's structure; a window without a structure answers
// kNoField, as does any equate FindEquate does not know.
FieldId FieldOf(const WindowMirror& w, std::string_view equate) {
  const platform::ui::WindowStructure* s = w.view().structure;
  return s == nullptr ? platform::ui::kNoField : s->FindEquate(equate);
}

// The declaration of the control `equate`; null when there is none.
const platform::ui::ControlDecl* Decl(const WindowMirror& w, std::string_view equate) {
  const platform::ui::WindowStructure* s = w.view().structure;
  if (s == nullptr) return nullptr;
  // A linear search in declaration order, so when two controls share an equate the first one
  // declared is returned.
  for (const platform::ui::ControlDecl& d : s->controls) {
    if (d.equate == equate) return &d;
  }
  return nullptr;
}

// The number of the tab `tab` among the tabs of its sheet, from 1; 0 when it is no tab.
int32_t TabNumber(const WindowMirror& w, const platform::ui::ControlDecl& tab) {
  // Only page-family controls count as tabs; anything else answers 0, which sends Click down its
  // button path.
  if (!platform::ui::FamilyOf(tab.type).page) return 0;
  int32_t n = 0;
  // Called only with a declaration that Decl found, so the structure is known to exist here.
  for (const platform::ui::ControlDecl& d : w.view().structure->controls) {
    // Counts only pages of the same parent sheet, in declaration order; with tabs A, B, C declared
    // on a sheet and tab C asked for, n reaches 3 and 3 is returned, which Click turns into
    // tab-bar index 2.
    if (!platform::ui::FamilyOf(d.type).page || d.parent != tab.parent) continue;
    ++n;
    if (d.equate == tab.equate) return n;
  }
  return 0;
}

}  // namespace

// Four rounds of running threads and applying their commands, so an applied command that sends
// input back is handled too.
void QtUser::Settle() { platform::qt::Settle(runtime_, /*rounds=*/4); }

// Up to 100 rounds: each settles, returns the frame once a window of that name exists, and
// otherwise posts a timer input to every window of the splash module so its display time runs out.
WindowMirror* QtUser::Frame() {
  // The splash window may open a moment after the program starts; the frame follows it.
  for (int round = 0; round < 100; ++round) {
    Settle();
    if (const platform::ui::WindowHandle h = display_.FindWindow("P1$APPFRAME"); h != 0) {
      return display_.Mirror(h);
    }
    for (platform::ui::WindowHandle h : display_.Windows()) {
      WindowMirror* m = display_.Mirror(h);
      if (m == nullptr || m->view().module != "zovsplash") continue;
      platform::ui::Input timer;
      timer.kind = platform::ui::Input::Kind::kTimer;
      m->Post(timer);
    }
    // Once the program stops running no frame can appear, so the search gives up with null instead
    // of spinning the remaining rounds.
    if (!runtime_.running()) break;
  }
  return nullptr;
}

WindowMirror* QtUser::Window(std::string_view name) {
  Settle();
  const platform::ui::WindowHandle h = display_.FindWindow(name);
  // A zero handle means no window of that name.
  return h == 0 ? nullptr : display_.Mirror(h);
}

QWidget* QtUser::Widget(WindowMirror& w, std::string_view equate) {
  const FieldId f = FieldOf(w, equate);
  // An unknown equate yields null before the mirror is asked.
  return f == platform::ui::kNoField ? nullptr : w.widget(f);
}

QTableView* QtUser::List(WindowMirror& w, std::string_view equate) {
  // qobject_cast gives null both for a missing widget and for one that is not a table view, so
  // every list query treats "not a list" like "no control".
  return qobject_cast<QTableView*>(Widget(w, equate));
}

void QtUser::ChooseMenu(WindowMirror& w, std::string_view equate) {
  const FieldId f = FieldOf(w, equate);
  // An unknown equate or a field without an action triggers nothing, but the display still
  // settles.
  if (QAction* a = f == platform::ui::kNoField ? nullptr : w.action(f)) a->trigger();
  Settle();
}

void QtUser::PressKey(WindowMirror& w, int key, Qt::KeyboardModifiers modifiers) {
  // The keys go to the window the user works in, which is the active one; a display without
  // a window manager activates nothing by itself.
  if (QWidget* window = w.top() != nullptr ? w.top()->window() : nullptr;
      window != nullptr && !window->isActiveWindow()) {
    // Activation is awaited for up to 1000 ms and its result ignored; the key is sent either way.
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window, 1000);
  }
  // The application's focus widget wins over w, so the key lands in whichever control holds focus;
  // only with no focus at all does it go to the mirror's top widget.
  QWidget* target = QApplication::focusWidget();
  if (target == nullptr) target = w.top();
  // With neither a focus widget nor a top widget, no key is sent, yet the display still settles.
  if (target != nullptr) QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  Settle();
}

void QtUser::Click(WindowMirror& w, std::string_view equate) {
  const platform::ui::ControlDecl* d = Decl(w, equate);
  // A page-family declaration goes to its sheet's tab bar; anything else, including an unknown
  // equate with tab 0, goes to the button path.
  if (const int32_t tab = d == nullptr ? 0 : TabNumber(w, *d); tab > 0) {
    // A tab is one entry of its sheet's tab bar.
    QWidget* sheet = Widget(w, d->parent);
    if (auto* bar = sheet == nullptr ? nullptr : sheet->findChild<QTabBar*>()) {
      // tabRect counts from 0 while TabNumber counts from 1, hence tab - 1; with no sheet widget
      // or no tab bar inside it nothing is clicked.
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab - 1).center());
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(Widget(w, equate))) {
    // Near the left edge, where a check box has its box: a wide one has no label under its
    // middle.
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(std::min(8, button->width() / 2), button->height() / 2));
  }
  // Settles even when nothing was clicked, so the caller always sees the display current.
  Settle();
}

void QtUser::Type(WindowMirror& w, std::string_view equate, std::string_view text) {
  QWidget* widget = Widget(w, equate);
  QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
  // A combo gives its own line edit and a spin box the line edit inside it; any other widget that
  // is not a QLineEdit leaves edit null.
  if (auto* combo = qobject_cast<QComboBox*>(widget)) edit = combo->lineEdit();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) edit = spin->findChild<QLineEdit*>();
  // Without an edit the call returns before settling.
  if (edit == nullptr) return;
  edit->setFocus();
  // Selecting everything first makes the typed keys replace the old text; typing 42 over 17 leaves
  // 42, not 1742.
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  Settle();
}

bool QtUser::ClickRow(WindowMirror& w, std::string_view equate, int32_t column,
                      std::string_view text, bool double_click) {
  QTableView* view = List(w, equate);
  if (view == nullptr || view->model() == nullptr) return false;
  const QString wanted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Rows are searched from the top and the first match is taken; an empty text matches the first
  // row.
  for (int row = 0; row < view->model()->rowCount(); ++row) {
    // column counts from 1, the model from 0.
    const QModelIndex at = view->model()->index(row, column - 1);
    if (!at.data(Qt::DisplayRole).toString().startsWith(wanted)) continue;
    // Scrolling first puts the row's rectangle in view, so the click on the viewport, where the
    // view takes mouse events, lands on it.
    view->scrollTo(at);
    const QPoint point = view->visualRect(at).center();
    if (double_click) {
      QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    } else {
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    }
    Settle();
    return true;
  }
  // No match means no click and no settling.
  return false;
}

int32_t QtUser::Rows(WindowMirror& w, std::string_view equate) {
  QTableView* view = List(w, equate);
  // -1 tells "no list or no model" apart from an empty list's 0.
  return view == nullptr || view->model() == nullptr ? -1 : view->model()->rowCount();
}

std::string QtUser::Cell(WindowMirror& w, std::string_view equate, int32_t row, int32_t column) {
  QTableView* view = List(w, equate);
  if (view == nullptr || view->model() == nullptr) return "";
  // Row and column from 1 become model indices from 0: row 1, column 2 reads index (0, 1).
  return view->model()->index(row - 1, column - 1).data(Qt::DisplayRole).toString().toStdString();
}

void QtUser::CloseProgram() {
  // With no frame there is no close box to press, but the wait below still runs.
  if (WindowMirror* frame = display_.frame()) frame->CloseBoxPressed();
  // The frame closes its children, each on its own thread, then ends the program.
  while (!display_.program_ended() && runtime_.running()) Settle();
  // One last round applies whatever the final threads sent.
  Settle();
}

bool QtUser::Screenshot(QWidget* widget, std::string_view file) {
  const char* dir = std::getenv("PEX_SCREENSHOT_DIR");
  // Screenshots are off when the variable is unset, which counts as success so tests pass without
  // it; a null widget is a failure only when saving was asked for.
  if (dir == nullptr) return true;
  if (widget == nullptr) return false;
  const std::filesystem::path path = std::filesystem::path(dir) / file;
  // With no format given, QPixmap::save picks one from the file's extension; the answer is whether
  // saving succeeded.
  return widget->grab().save(QString::fromStdString(path.string()));
}

}  // namespace platform::testing
