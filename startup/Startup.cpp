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
#include <QLocale>
#include <QTranslator>

namespace {
constexpr char16_t kHelpFileName[] = u"Soruveka.hlp";
constexpr char16_t kQtTranslation[] = u"qtbase_ja";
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
    toolkit.messageBox(nullptr, maximText(n), maximTitle(), Toolkit::BoxIcon::None, QString());
}

std::unique_ptr<QWidget> Main(const AppServices& services, const QString& executableFolder)
{
    ModMain& m = services.modMain;
    m.App_Path = appPathFromFolder(executableFolder);
    services.toolkit.registerHelpFile(appFilePath(m.App_Path, QString::fromUtf16(kHelpFileName)));
    LoadProfile(m);
    services.random.Reseed(services.clock.SecondsOfDay());
    // The main window is built (and loaded) before the maxim box opens, so that OK
    // brings it up at once, and shown only after the box has closed. Nothing is
    // built while the box's event loop runs: there each control tells screen readers
    // its name as it is built, hidden, and Orca keeps the state it learns then ("not
    // showing"), leaving the controls out of its review of the window even once it
    // shows. Before the program's first turn of the event loop nothing of the window
    // reaches a reader until it shows. No window of the program is shown meanwhile,
    // so nothing can observe the early load.
    auto mainWindow = std::make_unique<frmLOTO>(services);
    ShowMaxim(services.toolkit, maximNumberFor(services.random.NextRandom()));
    mainWindow->show();
    return mainWindow;
}
