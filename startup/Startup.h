#pragma once

#include "toolkit/AppServices.h"

#include <QString>
#include <memory>

#include <QWidget>

class QApplication;
class QCoreApplication;

// Makes the application what the windows expect: the stand-in faces of the
// design fonts and Qt's own texts in Japanese. (Each window sets its own icon;
// see applicationIcon().) Call once, right after it is built.
void prepareApplication(QApplication& app);

// Loads Qt's Japanese translation (qtbase_ja) whatever the locale, since the whole
// interface is Japanese: the context menus of the fields, the standard buttons.
// False where it is not installed; Qt's texts then stay English.
bool installQtTranslation(QCoreApplication& app);

// Shows maxim n (1 to 10) in a modal box; shows nothing for any other n.
void ShowMaxim(Toolkit& toolkit, int n);

// The start-up sequence after the single-instance check: App_Path, help file,
// profile, reseed, maxim; returns the main window, already shown.
std::unique_ptr<QWidget> Main(const AppServices& services, const QString& executableFolder);
