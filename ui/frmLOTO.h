#pragma once

#include "app/AppServices.h"

#include <QMainWindow>

// The main window: discs, results, weights, mode, Start/Stop/Settings, menu.
class frmLOTO : public QMainWindow {
    Q_OBJECT
public:
    explicit frmLOTO(const AppServices& services, QWidget* parent = nullptr);
    ~frmLOTO() override;

private:
    AppServices m_services;
};
