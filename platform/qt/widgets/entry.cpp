// Entries: one line of text, kept within the byte size of its picture.
#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include "platform/core/format.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/widgets/widget_family.h"
#include "platform/qt/widgets/widget_support.h"
#include "platform/qt/window_mirror.h"

namespace platform::qt {
namespace {

using ui::ControlType;
using ui::Prop;

constexpr ControlType kTypes[] = {ControlType::kEntry};

// Keeps an entry's text within its picture's size in bytes of UTF-8, cutting a paste or a
// typed character that would not fit; a character is never split.
class ByteLimit final : public QValidator {
 public:
  explicit ByteLimit(QObject* parent) : QValidator(parent) {}
  void set_bytes(int bytes) { bytes_ = bytes; }

  State validate(QString& input, int& /*pos*/) const override {
    return bytes_ <= 0 || input.toUtf8().size() <= bytes_ ? Acceptable : Invalid;
  }
  void fixup(QString& input) const override {
    while (bytes_ > 0 && input.toUtf8().size() > bytes_) input.chop(1);
  }

 private:
  int bytes_ = 0;
};

// A line edit that knows which key is changing it, so the entry's report carries the key as
// the runtime's KEYCODE: a character's key, Backspace and Delete that take text away, Left
// and Right that only move the caret.
class KeyedLineEdit final : public QLineEdit {
 public:
  explicit KeyedLineEdit(QWidget* parent) : QLineEdit(parent) {}
  ui::KeyCode editing_key() const { return editing_key_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    editing_key_ = KeyCodeFromQt(event->key(), event->modifiers());
    QLineEdit::keyPressEvent(event);
    editing_key_ = 0;
  }

 private:
  ui::KeyCode editing_key_ = 0;
};

// The runtime counts the positions of SelStart and SelEnd in bytes of the UTF-8 text, the
// line edit in characters of its own.
int BytesBefore(const QString& text, int position) {
  return static_cast<int>(text.left(position).toUtf8().size());
}
int CharactersBefore(const QString& text, int bytes) {
  return static_cast<int>(QString::fromUtf8(text.toUtf8().left(bytes)).size());
}

// Reports the entry's text, the key that edited it and the selection it left.
void PostEdited(WindowMirror& mirror, ui::FieldId field, const KeyedLineEdit& e) {
  if (mirror.applying()) return;
  ui::Input in;
  in.kind = ui::Input::Kind::kTyped;
  in.field = field;
  in.text = e.text().toStdString();
  in.key = e.editing_key();
  const bool selection = e.hasSelectedText();
  in.sel_start = BytesBefore(e.text(), selection ? e.selectionStart() : e.cursorPosition()) + 1;
  in.sel_end = selection ? BytesBefore(e.text(), e.selectionEnd()) : in.sel_start - 1;
  mirror.Post(in);
}

class EntryFamily final : public WidgetFamily {
 public:
  std::span<const ControlType> types() const override { return kTypes; }
  bool takes_buddy() const override { return true; }

  QWidget* Make(WindowMirror& mirror, WidgetItem& item) const override {
    auto* w = MakeChild<KeyedLineEdit>(mirror.client());
    const ui::FieldId field = item.view.field;
    QObject::connect(w, &QLineEdit::textEdited, w,
                     [&mirror, field, w] { PostEdited(mirror, field, *w); });
    QObject::connect(w, &QLineEdit::cursorPositionChanged, w, [&mirror, field, w] {
      if (w->editing_key() == ui::kLeftKey || w->editing_key() == ui::kRightKey) {
        PostEdited(mirror, field, *w);
      }
    });
    return w;
  }

  void Apply(WindowMirror& /*mirror*/, WidgetItem& item, const QRect& /*rect*/) const override {
    auto* e = static_cast<QLineEdit*>(item.widget.data());
    const auto& props = item.view.properties;
    const std::string picture = PropOf(props, Prop::Picture);
    // "@s20": at most 20 bytes of UTF-8, as the variable holds; numbers ("@n5", "N3B") stand
    // on the right.
    if (picture.size() > 2 && (picture[1] == 's' || picture[1] == 'S')) {
      const int n = static_cast<int>(TextToNumber(picture.substr(2)));
      auto* limit = e->findChild<ByteLimit*>(QString(), Qt::FindDirectChildrenOnly);
      if (n > 0 && limit == nullptr) {
        limit = MakeChild<ByteLimit>(e);
        e->setValidator(limit);
      }
      if (limit != nullptr) limit->set_bytes(n);
    }
    e->setAlignment((IsNumericPicture(picture) ? Qt::AlignRight : Qt::AlignLeft) |
                    Qt::AlignVCenter);
    e->setEchoMode(Flag(props, Prop::Password) ? QLineEdit::Password : QLineEdit::Normal);
    e->setReadOnly(Flag(props, Prop::ReadOnly));
  }

  void ApplyScreenText(WindowMirror& /*mirror*/, WidgetItem& item) const override {
    static_cast<QLineEdit*>(item.widget.data())->setText(Q(item.view.screen_text));
  }

  // The selection the program set, over the text it shows.
  void Updated(WindowMirror& /*mirror*/, WidgetItem& item,
               const ui::ControlView& before) const override {
    if (item.view.selection_serial == before.selection_serial || !item.widget) return;
    auto* e = static_cast<QLineEdit*>(item.widget.data());
    const auto& props = item.view.properties;
    const int size = static_cast<int>(e->text().toUtf8().size());
    const int start = CharactersBefore(
        e->text(),
        std::clamp(static_cast<int>(TextToNumber(PropOf(props, Prop::SelStart))) - 1, 0, size));
    const int end = CharactersBefore(
        e->text(),
        std::clamp(static_cast<int>(TextToNumber(PropOf(props, Prop::SelEnd))), 0, size));
    if (end > start) {
      e->setSelection(start, end - start);
    } else {
      e->setCursorPosition(start);
    }
  }
};

}  // namespace

const WidgetFamily& EntryWidgets() {
  static const EntryFamily family;
  return family;
}

}  // namespace platform::qt
