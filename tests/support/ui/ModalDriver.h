#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

// Acts inside a modal exec(): once a modal window other than `beneath` is on top,
// `act` runs with it (from the nested event loop). Polls the event loop, never the
// clock; gives up after `maxTries` turns. When a check inside `act` fails, the window
// is closed, so that its exec() returns and the failure is reported instead of a hang.
inline void whenModalOpens(QWidget* beneath, std::function<void(QWidget*)> act, int maxTries = 1000)
{
    QTimer::singleShot(0, qApp, [beneath, act = std::move(act), maxTries]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != beneath && modal->isVisible()) {
            act(modal);
            if (QTest::currentTestFailed() && modal->isVisible())
                modal->close();
            return;
        }
        if (maxTries > 0)
            whenModalOpens(beneath, std::move(act), maxTries - 1);
    });
}
