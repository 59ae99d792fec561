#include "ui/widgets/PushButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// What reaches the focused button, one step at a time. "Flagged" events carry the
// system's auto-repeat mark.
enum class Step { Press, FlaggedPress, FlaggedRelease, Release, FocusAwayAndBack };

}  // namespace

Q_DECLARE_METATYPE(Step)

// One press is one click, whatever the system says of the key's earlier state.
class tst_PushButton : public QObject {
    Q_OBJECT

private:
    // How long a wait for the window system may last: a deadline, not a measure.
    static constexpr int kWindowSystemDeadlineMs = 10000;

private slots:
    void onePressIsOneClick_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<int>("clicks");

        using enum Step;
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Space)}) {
            const QByteArray name = key == Qt::Key_Space ? "Space" : key == Qt::Key_Enter ? "Enter" : "Return";
            // The release of the press before went to a window that closed on that press.
            QTest::newRow(name + ": first press flagged as a repeat") << key << QList<Step>{FlaggedPress, Release} << 1;
            QTest::newRow(name + ": first press flagged, then held") << key
                << QList<Step>{FlaggedPress, FlaggedRelease, FlaggedPress, FlaggedRelease, FlaggedPress, Release} << 1;
            QTest::newRow(name + ": held") << key
                << QList<Step>{Press, FlaggedRelease, FlaggedPress, FlaggedRelease, FlaggedPress, Release} << 1;
            QTest::newRow(name + ": held, repeats without releases") << key << QList<Step>{Press, FlaggedPress, FlaggedPress, Release} << 1;
            QTest::newRow(name + ": pressed twice") << key << QList<Step>{Press, Release, Press, Release} << 2;
            QTest::newRow(name + ": flagged twice, released between") << key << QList<Step>{FlaggedPress, Release, FlaggedPress, Release} << 2;
            // The release went elsewhere while the focus was away: the next press is a new
            // one. Space clicks on its release, which the first press never had here.
            QTest::newRow(name + ": focus away while held") << key << QList<Step>{Press, FocusAwayAndBack, FlaggedPress, Release}
                                                            << (key == Qt::Key_Space ? 1 : 2);
        }
    }
    void onePressIsOneClick()
    {
        QFETCH(int, key);
        QFETCH(QList<Step>, steps);
        QFETCH(int, clicks);

        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* button = new PushButton(QStringLiteral(u"設定"), &window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(button);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, kWindowSystemDeadlineMs));
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(QTest::qWaitFor([&] { return button->hasFocus(); }, kWindowSystemDeadlineMs));
        int clicked = 0;
        connect(button, &QPushButton::clicked, this, [&] { ++clicked; });

        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        const auto send = [&](QEvent::Type type, bool flagged) {
            QKeyEvent event(type, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, text, flagged);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        };
        for (const Step step : steps) {
            switch (step) {
            case Step::Press: send(QEvent::KeyPress, false); break;
            case Step::FlaggedPress: send(QEvent::KeyPress, true); break;
            case Step::FlaggedRelease: send(QEvent::KeyRelease, true); break;
            case Step::Release: send(QEvent::KeyRelease, false); break;
            case Step::FocusAwayAndBack:
                other->setFocus(Qt::TabFocusReason);
                QVERIFY(QTest::qWaitFor([&] { return other->hasFocus(); }, kWindowSystemDeadlineMs));
                button->setFocus(Qt::BacktabFocusReason);
                QVERIFY(QTest::qWaitFor([&] { return button->hasFocus(); }, kWindowSystemDeadlineMs));
                break;
            }
        }
        QCOMPARE(clicked, clicks);
        QVERIFY(!button->isDown());
    }

    // A disabled button takes no click from a press, flagged or not.
    void disabledButtonIsNotPressed()
    {
        QWidget window;
        auto* button = new PushButton(QStringLiteral(u"Start"), &window);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, kWindowSystemDeadlineMs));
        button->setFocus(Qt::TabFocusReason);
        button->setEnabled(false);
        int clicked = 0;
        connect(button, &QPushButton::clicked, this, [&] { ++clicked; });
        for (const bool flagged : {true, false}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), flagged);
            QApplication::sendEvent(button, &press);
        }
        QCOMPARE(clicked, 0);
    }
};

QTEST_MAIN(tst_PushButton)
#include "tst_pushbutton.moc"
