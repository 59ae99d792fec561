/*
 * Constructs the dialog with its services; both widget pointers start null.
 */
#include "ui/frmgokan.h"
// STUB
frmgokan::frmgokan(const AppServices& services, QWidget* parent) : QDialog(parent), m_services(services) {}
frmgokan::~frmgokan() = default;
