/*
 * Shows the agent characters as Qt windows, one character window and one balloon window per name,
 * made on its first view and dropped on its removal. Any thread may post views through
 * ShowCharacter and RemoveCharacter, which only store the newest entry per name under mutex_. The
 * timer's Tick first lets every attached engine refresh, then takes the pending entries and
 * applies them. It reapplies every balloon, since the words heard advance without new views. A
 * watcher on the application's events queues a RaiseAll after another of its windows shows or
 * activates, keeping the characters above it.
 */
#include "platform/qt/character_windows.h"

#include <utility>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "platform/qt/balloon_window.h"
#include "platform/qt/character_window.h"

namespace platform::qt {
namespace {

// Raises the characters once the window system has shown or activated another window of the
// application: a window shown later goes above the windows shown before it.
class OtherWindowsWatcher final : public QObject {
 public:
  explicit OtherWindowsWatcher(CharacterWindows& characters) : characters_(characters) {
    qApp->installEventFilter(this);
  }
  ~OtherWindowsWatcher() override { qApp->removeEventFilter(this); }

  // Always returns false, so the event still reaches its target; the filter only watches.
  bool eventFilter(QObject* object, QEvent* e) override {
    if ((e->type() != QEvent::Show && e->type() != QEvent::WindowActivate) ||
        !object->isWidgetType()) {
      return false;
    }
    const auto* w = static_cast<const QWidget*>(object);
    // The characters' own windows are tool tips; menus and tips close again by themselves.
    const Qt::WindowType type = w->windowType();
    // raise_queued_ folds a burst of shows and activations into a single queued raise until that
    // raise has run.
    if (!w->isWindow() || type == Qt::ToolTip || type == Qt::Popup || raise_queued_) return false;
    raise_queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          raise_queued_ = false;
          characters_.RaiseAll();
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  CharacterWindows& characters_;
  bool raise_queued_ = false;
};

}  // namespace

CharacterWindows::CharacterWindows(const agent::SpeechBackend* speech)
    : speech_(speech), watcher_(std::make_unique<OtherWindowsWatcher>(*this)) {
  timer_.setInterval(kCharacterTickMs);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  timer_.start();
}

CharacterWindows::~CharacterWindows() = default;

void CharacterWindows::RaiseAll() {
  for (auto& [name, w] : windows_) {
    if (w.character->isVisible()) w.character->raise();
    if (w.balloon->isVisible()) w.balloon->raise();
  }
}

void CharacterWindows::Attach(agent::CharacterEngine& engine) {
  std::lock_guard<std::mutex> lock(engines_mutex_);
  engines_.insert(&engine);
}

void CharacterWindows::Detach(agent::CharacterEngine& engine) {
  std::lock_guard<std::mutex> lock(engines_mutex_);
  engines_.erase(&engine);
}

void CharacterWindows::ShowCharacter(const agent::CharacterView& view) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A later view for the same name replaces one not yet applied, so each tick applies only the
  // newest.
  pending_[view.name] = view;
}

void CharacterWindows::RemoveCharacter(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty entry marks removal; a ShowCharacter before the next tick overrides it and keeps the
  // windows.
  pending_[name] = std::nullopt;
}

void CharacterWindows::Tick() {
  {
    // An engine tells what changed through ShowCharacter, which takes only mutex_.
    std::lock_guard<std::mutex> lock(engines_mutex_);
    for (agent::CharacterEngine* engine : engines_) engine->Refresh();
  }
  std::map<std::string, std::optional<agent::CharacterView>> pending;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taking the whole map under the lock lets the widget work below run without mutex_, so
    // posting threads never wait on it.
    pending.swap(pending_);
  }
  for (auto& [name, view] : pending) {
    if (!view) {
      // Erasing a name with no windows does nothing.
      windows_.erase(name);  // unloaded: both windows go
      continue;
    }
    Windows& w = windows_[name];
    if (!w.character) {
      w.character = std::make_unique<CharacterWindow>();
      w.balloon = std::make_unique<BalloonWindow>();
    }
    w.view = std::move(*view);
    w.character->Apply(w.view);
  }
  // The balloons follow their characters and the words heard, which move without a view.
  for (auto& [name, w] : windows_) {
    const agent::BalloonView& b = w.view.balloon;
    // A hidden character or a balloon of kind kNone gets an empty view, which clears its balloon.
    const bool shown = w.view.shown && b.kind != agent::BalloonView::Kind::kNone;
    if (!shown) {
      w.balloon->Apply(agent::BalloonView{}, agent::kAllWords);
      continue;
    }
    const size_t words =
        speech_ != nullptr && b.spoken ? speech_->WordsHeard(b.request) : agent::kAllWords;
    w.balloon->Apply(b, words);
  }
}

CharacterWindow* CharacterWindows::character_window(const std::string& name) const {
  const auto it = windows_.find(name);
  // Null for a name never shown or already removed.
  return it == windows_.end() ? nullptr : it->second.character.get();
}

BalloonWindow* CharacterWindows::balloon_window(const std::string& name) const {
  const auto it = windows_.find(name);
  return it == windows_.end() ? nullptr : it->second.balloon.get();
}

}  // namespace platform::qt
