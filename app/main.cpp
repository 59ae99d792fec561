#include "app/DefaultRandomSource.h"
#include "app/QtToolkit.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"

#include <QWidget>
#include "app/SystemClock.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // A second copy ends at once, before any window, file or message.
    SingleInstance instance;
    if (instance.result() == SingleInstance::Result::AlreadyRunning)
        return 0;

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(u"io.github.soruveka.soruveka"));
    QtToolkit toolkit;
    SystemClock clock;
    DefaultRandomSource random;
    const AppServices services{toolkit, clock, random};
    auto mainWindow = Main(services, QCoreApplication::applicationDirPath());
    return app.exec();
}
