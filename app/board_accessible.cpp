#include "app/board_accessible.h"

#include <QAccessibleWidget>

#include "app/main_window.h"

namespace app {
namespace {

class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(PicMain* board) : QAccessibleWidget(board, BoardRole, BoardName) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return static_cast<PicMain*>(widget())->Description();
    return QAccessibleWidget::text(t);
  }
};

// The hidden new-game button and check box are no controls a player can use:
// only the children that are shown are offered.
class ClientAreaAccessible : public QAccessibleWidget {
 public:
  explicit ClientAreaAccessible(QWidget* area) : QAccessibleWidget(area) {}

  int childCount() const override { return static_cast<int>(ShownChildren().size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> shown = ShownChildren();
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    return static_cast<int>(ShownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> ShownChildren() const {
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
      auto* child = qobject_cast<QWidget*>(object);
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
  return nullptr;
}

}  // namespace

void InstallBoardAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
}

void AnnounceBoard(PicMain& picMain, const QString& description) {
  picMain.SetDescription(description);
  QAccessibleEvent event(&picMain, BoardChangedEvent);
  QAccessible::updateAccessibility(&event);
}

}  // namespace app
