#include "app/AppId.h"
#include "app/DefaultRandomSource.h"
#include "app/QtToolkit.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/SystemClock.h"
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
    QGuiApplication::setDesktopFileName(QString::fromUtf16(kAppId));
    InstallFontSubstitutions();
    QtToolkit toolkit;
    SystemClock clock;
    DefaultRandomSource random;
    const AppServices services{toolkit, clock, random};
    const auto mainWindow = Main(services, QCoreApplication::applicationDirPath());
    return app.exec();
}
