#include "app/CommandLine.h"
#include "app/DefaultRandomSource.h"
#include "app/DisplayCheck.h"
#include "app/PlatformStartGuard.h"
#include "app/QtToolkit.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/SystemClock.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QStringList>
#include <QWidget>
#include <cstdio>
#include <optional>

namespace {

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

}  // namespace

int main(int argc, char* argv[])
{
    // --help and --version answer without a display and beside a running copy.
    const CommandLine commandLine = CommandLine::parse(argumentsOf(argc, argv));
    if (commandLine.action == CommandLine::Action::Exit) {
        std::fputs(commandLine.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.standardError.toLocal8Bit().constData(), stderr);
        return commandLine.exitStatus;
    }

    // Without a display Qt would abort; this is found out before anything is created.
    std::optional<DisplayCheck> display;
    display.emplace(commandLine.platform, commandLine.display, QProcessEnvironment::systemEnvironment());
    if (display->result() == DisplayCheck::Result::Missing) {
        std::fputs(DisplayCheck::missingMessage().toLocal8Bit().constData(), stderr);
        return DisplayCheck::kMissingStatus;
    }

    // A second copy ends at once: before the application object, so before any
    // window, and before any file of the program is read or written.
    SingleInstance instance;
    if (instance.result() == SingleInstance::Result::AlreadyRunning)
        return 0;

    std::optional<QApplication> app;
    {
        const PlatformStartGuard guard([&instance] { instance.release(); });
        app.emplace(argc, argv);
    }
    display.reset();  // the platform holds its own connection now
    QGuiApplication::setDesktopFileName(QStringLiteral(u"io.github.soruveka.soruveka"));
    prepareApplication(*app);
    QtToolkit toolkit;
    SystemClock clock;
    DefaultRandomSource random;
    const AppServices services{toolkit, clock, random};
    const auto mainWindow = Main(services, QCoreApplication::applicationDirPath());
    return app->exec();
}
