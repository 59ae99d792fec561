/*
 * Constructs the dialog, keeping its services and the field pointer.
 */
#include "ui/frmBrad.h"
// STUB
frmBrad::frmBrad(const AppServices& services, QLineEdit* bloodField, QWidget* parent)
    : QDialog(parent), m_services(services), m_bloodField(bloodField) {}
frmBrad::~frmBrad() = default;
