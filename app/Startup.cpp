#include "app/Startup.h"
#include "ui/frmLOTO.h"
// STUB
void ShowMaxim(Toolkit&, int) {}
std::unique_ptr<QWidget> Main(const AppServices& services, const QString&)
{
    auto w = std::make_unique<frmLOTO>(services);
    w->show();
    return w;
}
