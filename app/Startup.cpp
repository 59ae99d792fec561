/*
 * Brings the program up in a fixed order, from application path to main window. Main fills the
 * shared ModMain and reaches toolkit, clock and random source through the services it is given.
 */
#include "app/Startup.h"

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/Maxims.h"
#include "app/RandomSource.h"
#include "app/Toolkit.h"
#include "profile/ProfileStore.h"
#include "ui/frmLOTO.h"

namespace {
constexpr char16_t kHelpFileName[] = u"Soruveka.hlp";
}  // namespace

void ShowMaxim(Toolkit& toolkit, int n)
{
    // A number out of range shows no box, and Main goes straight on to the window.
    if (n < 1 || n > kMaximCount)
        return;
    toolkit.MessageBox(nullptr, MaximText(n), MaximTitle(), Toolkit::BoxIcon::None);
}

std::unique_ptr<QWidget> Main(const AppServices& services, const QString& executableFolder)
{
    ModMain& m = modMain();
    // Must precede the help file registration, which builds its path from App_Path.
    m.App_Path = AppPathFromFolder(executableFolder);
    services.toolkit.RegisterHelpFile(AppFilePath(m.App_Path, QString::fromUtf16(kHelpFileName)));
    LoadProfile(m);
    services.random.Reseed(services.clock.SecondsOfDay());
    // The main window waits for the maxim box: it is created only after the box closed.
    ShowMaxim(services.toolkit, MaximNumberFor(services.random.NextRandom()));

    auto mainWindow = std::make_unique<frmLOTO>(services);
    mainWindow->show();
    // The caller owns the window; dropping the pointer destroys it.
    return mainWindow;
}
