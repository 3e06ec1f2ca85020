// The peer of the start-up benchmark: a bare Qt program that shows a prepared PNG picture in a
// window of its size, the least a program can do to put the same pixels on the screen.

#include <QApplication>
#include <QLabel>
#include <QPixmap>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) return 2;
  QLabel label;
  label.setWindowFlags(Qt::FramelessWindowHint);
  label.setContentsMargins(0, 0, 0, 0);
  label.setPixmap(QPixmap(QString::fromLocal8Bit(argv[1])));
  label.adjustSize();
  label.show();
  return application.exec();
}
