#include "startup/Startup.h"

#include "base/Clock.h"
#include "base/RandomSource.h"
#include "profile/ModMain.h"
#include "profile/ProfileStore.h"
#include "tables/Maxims.h"
#include "toolkit/Toolkit.h"
#include "ui/accessible/AccessibleFactory.h"
#include "ui/design/Fonts.h"
#include "ui/windows/frmLOTO.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTimer>
#include <QLocale>
#include <QTranslator>

namespace {
constexpr char16_t kHelpFileName[] = u"Soruveka.hlp";
constexpr char16_t kQtTranslation[] = u"qtbase_ja";
// The main window is built while the maxim box waits for the user, once the box
// has had time to appear, so that OK brings the window up at once.
constexpr int kBuildMainWindowAfterMs = 100;
}  // namespace

void prepareApplication(QApplication& app)
{
    AccessibleFactory::install();
    installFontSubstitutions();
    // The interface is Japanese whatever the session's locale; screen readers take
    // the language of what they read from here, and choose their voice by it.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    installQtTranslation(app);
}

bool installQtTranslation(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QString::fromUtf16(kQtTranslation), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

void ShowMaxim(Toolkit& toolkit, int n)
{
    if (n < 1 || n > kMaximCount)
        return;
    toolkit.messageBox(nullptr, maximText(n), maximTitle(), Toolkit::BoxIcon::None);
}

std::unique_ptr<QWidget> Main(const AppServices& services, const QString& executableFolder)
{
    ModMain& m = services.modMain;
    m.App_Path = appPathFromFolder(executableFolder);
    services.toolkit.registerHelpFile(appFilePath(m.App_Path, QString::fromUtf16(kHelpFileName)));
    LoadProfile(m);
    services.random.Reseed(services.clock.SecondsOfDay());
    // The main window is shown only after the maxim box has closed. It is built
    // (and loaded) behind the box; no other window of the program exists meanwhile,
    // so nothing can observe the early load. The timer lives in this frame: when
    // the box returns without running an event loop, it never fires.
    std::unique_ptr<frmLOTO> mainWindow;
    QTimer builder;
    builder.setSingleShot(true);
    QObject::connect(&builder, &QTimer::timeout, [&mainWindow, &services] {
        if (!mainWindow)
            mainWindow = std::make_unique<frmLOTO>(services);
    });
    builder.start(kBuildMainWindowAfterMs);
    ShowMaxim(services.toolkit, maximNumberFor(services.random.NextRandom()));
    builder.stop();

    if (!mainWindow)
        mainWindow = std::make_unique<frmLOTO>(services);
    mainWindow->show();
    return mainWindow;
}
