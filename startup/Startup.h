#pragma once

#include "toolkit/AppServices.h"

#include <QString>
#include <memory>

#include <QWidget>

// Shows maxim n (1 to 10) in a modal box; shows nothing for any other n.
void ShowMaxim(Toolkit& toolkit, int n);

// The start-up sequence after the single-instance check: App_Path, help file,
// profile, reseed, maxim; returns the main window, already shown.
std::unique_ptr<QWidget> Main(const AppServices& services, const QString& executableFolder);
