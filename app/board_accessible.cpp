// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/board_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/board_voice.h"
#include "app/client_area.h"
#include "app/pic_main.h"
#include "rules/board.h"
#include "speech/board_speech.h"

namespace app {
namespace {

// What the board has told, and how often: nothing before its voice is made.
QString ToldDescription(const PicMain& board) {
  const BoardVoice* voice = BoardVoice::Of(&board);
  return voice != nullptr ? voice->Description() : QString();
}
int ToldAnnouncements(const PicMain& board) {
  const BoardVoice* voice = BoardVoice::Of(&board);
  return voice != nullptr ? voice->Announcements() : 0;
}

// An object of the board's own, with no object and no children of its own.
class BoardPartAccessible : public QAccessibleInterface {
 public:
  explicit BoardPartAccessible(PicMain* board) : board_(board) {}

  bool isValid() const override { return board_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return board_ != nullptr ? board_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return board_ != nullptr ? QAccessible::queryAccessibleInterface(board_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  // Becomes null by itself when the board is destroyed; the methods that use it test it first.
  QPointer<PicMain> board_;
};

// The board's spoken state as an object of its own that labels the board.
// A screen reader that re-reads the board after a value change reads its
// label and name, not its description, so the state goes there too.
class BoardStateAccessible : public BoardPartAccessible {
 public:
  using BoardPartAccessible::BoardPartAccessible;

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    if (board_ == nullptr || !(match & QAccessible::Labelled)) return {};
    return {{QAccessible::queryAccessibleInterface(board_.data()), QAccessible::Labelled}};
  }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && board_ != nullptr ? ToldDescription(*board_) : QString();
  }
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = true;
    return state;
  }
};

// The place above a column where the selector disc stands when that column
// is selected: the selected one lies over the disc, for a magnifier to
// follow. It is no control and takes no focus.
class SelectorPlaceAccessible : public BoardPartAccessible {
 public:
  SelectorPlaceAccessible(PicMain* board, int16_t col) : BoardPartAccessible(board), col_(col) {}

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? QString::fromStdString(speech::SelectorPlaceName(col_))
                                  : QString();
  }
  QRect rect() const override {
    const BoardVoice* voice = board_ != nullptr ? BoardVoice::Of(board_.data()) : nullptr;
    return voice != nullptr ? voice->PlaceOnScreen(col_) : QRect();
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.selectable = true;
    const BoardVoice* voice = board_ != nullptr ? BoardVoice::Of(board_.data()) : nullptr;
    state.selected = voice != nullptr && voice->SelectedPlace() == col_;
    return state;
  }

 private:
  const int16_t col_;
};

class BoardAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit BoardAccessible(PicMain* board) : QAccessibleWidget(board, BoardRole, BoardName) {
    if (labelled_) {
      state_ = QAccessible::registerAccessibleInterface(new BoardStateAccessible(board));
    }
  }
  ~BoardAccessible() override {
    if (labelled_) QAccessible::deleteAccessibleInterface(state_);
    for (QAccessible::Id place : places_) QAccessible::deleteAccessibleInterface(place);
  }

  // The selector's places, one a column, from the left.
  int childCount() const override { return rules::Cols; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= rules::Cols) return nullptr;
    while (static_cast<int>(places_.size()) <= index) {
      places_.push_back(QAccessible::registerAccessibleInterface(new SelectorPlaceAccessible(
          const_cast<PicMain*>(&Board()), static_cast<int16_t>(places_.size() + 1))));
    }
    return QAccessible::accessibleInterface(places_[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < places_.size(); ++i) {
      if (QAccessible::accessibleInterface(places_[i]) == child) return static_cast<int>(i);
    }
    return -1;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return ToldDescription(Board());
    return QAccessibleWidget::text(t);
  }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto relations = QAccessibleWidget::relations(match);
    if (labelled_ && (match & QAccessible::Label)) {
      relations.append({QAccessible::accessibleInterface(state_), QAccessible::Label});
    }
    return relations;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (labelled_ && type == QAccessible::ValueInterface) {
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  // The value counts the board's announcements: each one is a new value.
  QVariant currentValue() const override { return ToldAnnouncements(Board()); }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return std::numeric_limits<int>::max(); }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

 private:
  const PicMain& Board() const { return *static_cast<const PicMain*>(widget()); }
  // The label and the value exist for the label path only.
  const bool labelled_ = BoardSpeechPath() == SpeechPath::LabelReread;
  QAccessible::Id state_ = 0;
  mutable std::vector<QAccessible::Id> places_;
};

// The hidden new-game button and check box are no controls a player can use:
// only the children that are shown are offered.
class ClientAreaAccessible : public QAccessibleWidget {
 public:
  explicit ClientAreaAccessible(QWidget* area) : QAccessibleWidget(area) {}

  int childCount() const override { return static_cast<int>(ShownChildren().size()); }
  QAccessibleInterface* child(int index) const override {
    // The list is built anew at each call, so an index a reader took earlier can be out of range
    // once a control has been hidden; it then gets null.
    const QList<QWidget*> shown = ShownChildren();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    // An interface without an object, such as BoardStateAccessible, casts to null here; the list
    // never holds null, so the answer is -1.
    return static_cast<int>(ShownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> ShownChildren() const {
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      // isHidden looks at the child's own flag, so children still count while the whole window is
      // not on screen; isVisible would drop them all then. Dialogs parented to the area are
      // windows and stay out.
      if (child != nullptr && !child->isWindow() && !child->isHidden()) shown.push_back(child);
    }
    return shown;
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (className == QLatin1String(PicMain::staticMetaObject.className())) {
    return new BoardAccessible(static_cast<PicMain*>(object));
  }
  if (className == QLatin1String(ClientAreaWidget::staticMetaObject.className())) {
    return new ClientAreaAccessible(static_cast<QWidget*>(object));
  }
  // Null leaves the object to the other factories and Qt's own default interface.
  return nullptr;
}

}  // namespace

// Call this before the board or the client area is first queried: Qt caches the interface it made
// for an object and would not ask the factory again.
void InstallBoardAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

}  // namespace app
