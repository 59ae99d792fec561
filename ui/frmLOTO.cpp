#include "ui/frmLOTO.h"
// STUB: an empty main window with its caption and client size, until the real one lands.
#include "app/Toolkit.h"
#include "app/Twips.h"

frmLOTO::frmLOTO(const AppServices& services, QWidget* parent) : QMainWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral(u"frmLOTO"));
    setWindowTitle(QStringLiteral(u"ぽるかな　－SORUVEKA当選番号予想ソフト－"));
    setFixedSize(TwipsSize(8670, 7485));
    m_services.toolkit.CentreWindow(*this);
}
frmLOTO::~frmLOTO() = default;
