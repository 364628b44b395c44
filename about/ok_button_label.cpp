// SPDX-FileCopyrightText: 2026 het Kolom-Zet-team
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "about/ok_button_label.h"

#include <QAccessibleWidget>
#include <QDialog>
#include <QPainter>
#include <QStyle>

namespace about {
namespace {

class QuitButtonAccessible : public QAccessibleWidget {
 public:
  explicit QuitButtonAccessible(QWidget* label)
      : QAccessibleWidget(label, QAccessible::Button, QStringLiteral("OK")) {}

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action != pressAction()) return QAccessibleWidget::doAction(action);
    // As a click on "OK": the window closes.
    if (auto* dialog = qobject_cast<QDialog*>(widget()->window())) dialog->accept();
  }
};

QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(OkButtonLabel::staticMetaObject.className())) {
    return new QuitButtonAccessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallOkButtonAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(AccessibleFactory);
    return true;
  }();
  (void)installed;
}

// A label that can take the focus lays its text out as a document, for
// selecting it, and that puts the caption one pixel above the centre. "OK"
// has nothing to select: it is drawn as plain text, centred in its frame.
void OkButtonLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                        isEnabled(), text(), foregroundRole());
}

}  // namespace about
