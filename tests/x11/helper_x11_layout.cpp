// Prints where the main window's controls lie, so that the X server scripts click
// them where the program puts them:
//   helper_x11_layout NAME...
//   client <width> <height>
//   <NAME> <x> <y>          the centre of the control of that object name
// Coordinates are pixels of the client area (the part below the menu bar), whose
// size is fixed. Runs on the offscreen platform; shows no window. Exits 1 when a
// name is not a control of the main window.
#include "base/DefaultRandomSource.h"
#include "base/SystemClock.h"
#include "profile/ModMain.h"
#include "toolkit/QtToolkit.h"
#include "ui/windows/frmLOTO.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QtToolkit toolkit;
    SystemClock clock;
    DefaultRandomSource random;
    ModMain modMain;
    frmLOTO window(AppServices{toolkit, clock, random, modMain});
    const QWidget* client = window.centralWidget();
    if (!client) {
        std::fprintf(stderr, "helper_x11_layout: the main window has no client area\n");
        return 1;
    }
    std::printf("client %d %d\n", client->width(), client->height());
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const QWidget* control = client->findChild<QWidget*>(name);
        if (!control) {
            std::fprintf(stderr, "helper_x11_layout: no control %s\n", argv[i]);
            status = 1;
            continue;
        }
        const QPoint centre = control->mapTo(client, control->rect().center());
        std::printf("%s %d %d\n", argv[i], centre.x(), centre.y());
    }
    return status;
}
