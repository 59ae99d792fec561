/*
 * Constructs the settings dialog and keeps its copy of the services.
 */
#include "ui/frmSetting.h"
// STUB
frmSetting::frmSetting(const AppServices& services, QWidget* parent) : QDialog(parent), m_services(services) {}
frmSetting::~frmSetting() = default;
