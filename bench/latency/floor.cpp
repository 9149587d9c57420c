// SPDX-License-Identifier: MIT
// The floor of the key-to-paint benchmark: the least a Qt Widgets program
// does to show a typed digit, a line edit in the calculator display's font
// and size that takes a digit and Backspace as the display does. What
// kalkulyator needs beyond it is what its own code costs for a key.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class TEchoLine : public QLineEdit {
 public:
  TEchoLine() {
    // Read-only, as the display is: no text cursor blinks, and the keys
    // are taken here rather than by the line edit's own editing.
    setReadOnly(true);
    setText(QStringLiteral("0"));
  }

 protected:
  void keyPressEvent(QKeyEvent* Event) override {
    if (Event->key() == Qt::Key_Backspace) {
      setText(text().size() > 1 ? text().chopped(1) : QStringLiteral("0"));
    } else if (Event->text().size() == 1 && Event->text().front().isDigit()) {
      setText(text() == QStringLiteral("0") ? Event->text() : text() + Event->text());
    } else {
      QLineEdit::keyPressEvent(Event);
    }
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication Application(argc, argv);
  TEchoLine Line;
  QFont Font = Line.font();
  Font.setFamily(QStringLiteral("DejaVu Sans"));  // the face the display shows here
  Font.setPixelSize(32);  // the display's largest font, which a short number has
  Line.setFont(Font);
  Line.resize(300, 53);  // the display's size in a window of the start size
  Line.show();
  return QApplication::exec();
}
