#include "base/DefaultRandomSource.h"
#include "base/SingleInstance.h"
#include "base/SystemClock.h"
#include "profile/ModMain.h"
#include "startup/Startup.h"
#include "toolkit/QtToolkit.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    // A second copy ends at once: before the application object, so before any
    // window, and before any file of the program is read or written.
    const SingleInstance instance;
    if (instance.result() == SingleInstance::Result::AlreadyRunning)
        return 0;

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(SORUVEKA_APP_ID));
    installFontSubstitutions();
    QtToolkit toolkit;
    SystemClock clock;
    DefaultRandomSource random;
    ModMain modMain;
    const AppServices services{toolkit, clock, random, modMain};
    const auto mainWindow = Main(services, QCoreApplication::applicationDirPath());
    return app.exec();
}
