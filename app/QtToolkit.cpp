/*
 * Keeps the registered help file path; the other functions defined here have no effect, and
 * ScreenSizeTwips returns an invalid QSize.
 */
#include "app/QtToolkit.h"
// STUB
void QtToolkit::MessageBox(QWidget*, const QString&, const QString&, BoxIcon) {}
void QtToolkit::ClearClipboard() {}
void QtToolkit::SetClipboardText(const QString&) {}
void QtToolkit::RegisterHelpFile(const QString& path) { m_helpFile = path; }
QSize QtToolkit::ScreenSizeTwips() const { return QSize(); }
void QtToolkit::CentreWindow(QWidget&) {}
void QtToolkit::ProcessEvents() {}
