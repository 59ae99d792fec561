#pragma once

#include "app/AppServices.h"

#include <QDialog>

// Edits the eight profile values; modal over the main window.
class frmSetting : public QDialog {
    Q_OBJECT
public:
    explicit frmSetting(const AppServices& services, QWidget* parent = nullptr);
    ~frmSetting() override;

private:
    AppServices m_services;
};
