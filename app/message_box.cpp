#include "app/message_box.h"

namespace app {
namespace {

MessageBoxRunner& Runner() {
  static MessageBoxRunner runner;
  return runner;
}

}  // namespace

void SetMessageBoxRunner(MessageBoxRunner runner) {
  Runner() = std::move(runner);
}

void ShowMessage(QWidget* parent, const std::string& text, const std::string& title,
                 opponent::MessageIcon icon) {
  QMessageBox box(
      icon == opponent::MessageIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
      QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  if (Runner()) {
    Runner()(box);
  } else {
    box.exec();
  }
}

}  // namespace app
