// The yardstick for the program's start-up: the least a Qt Widgets program does
// to show the same two things, a message box with a Japanese text and then one
// window with a label.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral(u"今回の格言"),
                    QStringLiteral(u"　当たるも八卦！\r\n\r\n当たらぬのも八卦！\r\n"), QMessageBox::Ok);
    box.exec();

    QWidget window;
    window.setWindowTitle(QStringLiteral(u"startup baseline"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral(u"抽選予想ルーレット"), &window));
    window.resize(578, 499);
    window.show();
    return app.exec();
}
