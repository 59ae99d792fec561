#pragma once

#include "app/AppServices.h"

#include <QDialog>

class QLineEdit;

// Turns ABO group, genotype and Rh type into the three-digit blood-type code;
// its copy button writes the code into `bloodField` (txtIn(3) of the settings window).
class frmBrad : public QDialog {
    Q_OBJECT
public:
    frmBrad(const AppServices& services, QLineEdit* bloodField, QWidget* parent = nullptr);
    ~frmBrad() override;

private:
    AppServices m_services;
    QLineEdit* m_bloodField = nullptr;
};
