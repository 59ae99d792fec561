#pragma once

#include "app/AppServices.h"

#include <QDialog>

// Western years against Japanese era years, 1901 to 2002.
class frmgokan : public QDialog {
    Q_OBJECT
public:
    explicit frmgokan(const AppServices& services, QWidget* parent = nullptr);
    ~frmgokan() override;

private:
    AppServices m_services;
};
