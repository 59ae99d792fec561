#include "base/DefaultRandomSource.h"
#include "base/SingleInstance.h"
#include "base/SystemClock.h"
#include "profile/ModMain.h"
#include "startup/CommandLine.h"
#include "startup/CommandLineIo.h"
#include "startup/DisplayCheck.h"
#include "startup/LibrarySearch.h"
#include "startup/PlatformStartGuard.h"
#include "startup/PlatformTuning.h"
#include "startup/Startup.h"
#include "toolkit/RunHistory.h"
#include "toolkit/QtToolkit.h"
#include "ui/design/ApplicationIcon.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QStringList>
#include <QWidget>
#include <optional>

int main(int argc, char* argv[])
{
    restrictLibrarySearch();

    // --help and --version answer without a display and beside a running copy.
    const CommandLine commandLine = CommandLine::parse(programArguments(argc, argv));
    if (commandLine.action == CommandLine::Action::Exit) {
        deliverAnswer(commandLine.standardOutput, commandLine.standardError);
        return commandLine.exitStatus;
    }

    // Without a display Qt would abort; this is found out before anything is created
    // (on Windows there is always one).
    std::optional<DisplayCheck> display;
    display.emplace(commandLine.platform, commandLine.display, QProcessEnvironment::systemEnvironment());
    if (display->result() == DisplayCheck::Result::Missing) {
        deliverAnswer(QString(), DisplayCheck::missingMessage());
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
        const PlatformTuning tuning;
        app.emplace(argc, argv);
    }
    display.reset();  // the platform holds its own connection now
    QGuiApplication::setDesktopFileName(QStringLiteral(SORUVEKA_APP_ID));
    prepareApplication(*app);
    QtToolkit toolkit(applicationIcon());
    SystemClock clock;
    DefaultRandomSource random;
    ModMain modMain;
    // Opened at the first kept run or the first look at the history, in the folder
    // start-up finds for the profile.
    RunHistory history([&modMain] { return HistoryLocation::resolve(modMain.App_Path); });
    const AppServices services{toolkit, clock, random, modMain, &history};
    const auto mainWindow = Main(services, QCoreApplication::applicationDirPath());
    return app->exec();
}
