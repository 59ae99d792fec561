#include "ui/frmLOTO.h"
// STUB
frmLOTO::frmLOTO(const AppServices& services, QWidget* parent) : QMainWindow(parent), m_services(services) {}
frmLOTO::~frmLOTO() = default;
