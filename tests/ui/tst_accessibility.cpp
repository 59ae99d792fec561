#include "AccessibleEvents.h"
#include "FakeServices.h"
#include "RunDriver.h"

#include "profile/ModMain.h"
#include "toolkit/AppServices.h"
#include "ui/accessible/AccessibleFactory.h"
#include "ui/design/Fonts.h"
#include "ui/widgets/DiscGrid.h"
#include "ui/widgets/DiscShape.h"
#include "ui/windows/frmBrad.h"
#include "ui/windows/frmLOTO.h"
#include "ui/windows/frmSetting.h"
#include "ui/windows/frmgokan.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

// What a screen reader finds in each window: the tree, roles, names, states,
// relations and the events that tell it about changes.
class tst_Accessibility : public QObject, protected FakeServices {
    Q_OBJECT

private:
    std::unique_ptr<AccessibleEvents> m_events;
    std::unique_ptr<frmLOTO> m_main;

    frmLOTO& main()
    {
        if (!m_main)
            m_main = std::make_unique<frmLOTO>(m_services, nullptr, RouletteRun::Drive::Manual);
        return *m_main;
    }
    template <typename T = QWidget>
    static T* find(QWidget& window, const QString& name)
    {
        T* found = window.findChild<T*>(name);
        if (!found)
            qWarning("no control %s", qPrintable(name));
        return found;
    }
    static QAccessibleInterface* iface(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    // The interfaces that `relation` ties to `object`.
    static QList<QObject*> related(QObject* object, QAccessible::Relation relation)
    {
        QList<QObject*> objects;
        for (const auto& pair : iface(object)->relations(relation))
            objects.append(pair.first->object());
        return objects;
    }
    bool advanceUntil(const std::function<bool()>& done) { return advanceRunUntil(main().run(), m_clock, done); }

private slots:
    void initTestCase()
    {
        AccessibleFactory::install();
        installFontSubstitutions();
    }
    void init()
    {
        m_modMain = ModMain{};
        m_modMain.Back_Color = 0xC0FFC0;
        m_events = std::make_unique<AccessibleEvents>();
        QVERIFY(AccessibleEvents::isRecording());
    }
    void cleanup()
    {
        m_main.reset();
        m_events.reset();
    }

    void discs_data()
    {
        QTest::addColumn<int>("disc");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 0 << QStringLiteral("1");
        QTest::newRow("last full-width caption") << 8 << QStringLiteral("9");
        QTest::newRow("first two digits") << 9 << QStringLiteral("10");
        QTest::newRow("last") << 30 << QStringLiteral("31");
    }
    // A check box that cannot be toggled, named by its number, checked while lit.
    void discs()
    {
        QFETCH(int, disc);
        QFETCH(QString, name);
        auto* shape = find<DiscShape>(main(), QStringLiteral(u"shLOTO_No(%1)").arg(disc));
        QAccessibleInterface* a = iface(shape);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::CheckBox);
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(a->childCount(), 0);
        QVERIFY(a->state().checkable);
        QVERIFY(a->state().readOnly);
        QVERIFY(!a->state().focusable);
        QVERIFY(!a->state().checked);
        QCOMPARE(a->text(QAccessible::Description), DiscShape::restDescription());

        m_events->clear();
        main().setDiscBorderColor(disc, RouletteBoard::kRed);
        QVERIFY(a->state().checked);
        QCOMPARE(a->text(QAccessible::Description), DiscShape::litDescription());
        QList<AccessibleEvents::Event> changes = m_events->of(shape, QAccessible::StateChanged);
        QCOMPARE(changes.size(), 1);
        QVERIFY(changes.front().changedState.checked);

        // The same colour again is no change to tell.
        main().setDiscBorderColor(disc, RouletteBoard::kRed);
        QCOMPARE(m_events->of(shape, QAccessible::StateChanged).size(), 1);
        main().setDiscBorderColor(disc, RouletteBoard::kBlue);
        QVERIFY(!a->state().checked);
        QCOMPARE(m_events->of(shape, QAccessible::StateChanged).size(), 2);
    }

    // Each number is said once: by its disc, not again by the label on it.
    void eachNumberOnceInTheTree()
    {
        QWidget* client = main().centralWidget();
        QAccessibleInterface* area = iface(client);
        QVERIFY(area);
        QList<QString> names;
        QList<QObject*> children;
        for (int i = 0; i < area->childCount(); ++i) {
            QAccessibleInterface* child = area->child(i);
            QVERIFY(child);
            QCOMPARE(area->indexOfChild(child), i);
            QCOMPARE(child->parent()->object(), client);
            names.append(child->text(QAccessible::Name));
            children.append(child->object());
        }
        for (int disc = 0; disc < DiscGrid::kDiscCount; ++disc) {
            const QString number = QString::number(disc + 1);
            const QString caption = DiscGrid::caption(disc);
            QCOMPARE(names.count(number) + (caption == number ? 0 : names.count(caption)), 1);
            QVERIFY(!children.contains(find(main(), QStringLiteral(u"lbNo(%1)").arg(disc))));
            QVERIFY(children.contains(find(main(), QStringLiteral(u"shLOTO_No(%1)").arg(disc))));
        }
        // Everything else is still there.
        for (const QString& name : {u"comStart"_qs, u"comStop"_qs, u"comSet"_qs, u"Frame1"_qs, u"frWeit(3)"_qs,
                                    u"lbansbox(0)"_qs, u"Label6"_qs, u"Label5"_qs, u"Image1"_qs})
            QVERIFY2(children.contains(find(main(), name)), qPrintable(name));
        // The labels on the discs are still shown.
        QVERIFY(find(main(), QStringLiteral(u"lbNo(0)"))->isVisibleTo(&main()));
    }

    void resultBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shownAtStart");
        QTest::newRow("set 1") << QStringLiteral(u"lbansbox(0)") << QStringLiteral(u"Label2") << QStringLiteral(u"LOTO Number 1");
        QTest::newRow("set 2") << QStringLiteral(u"lbansbox(1)") << QStringLiteral(u"Label3") << QStringLiteral(u"LOTO Number 2");
        QTest::newRow("set 3") << QStringLiteral(u"lbansbox(2)") << QStringLiteral(u"Label4") << QStringLiteral(u"LOTO Number 3");
        QTest::newRow("lucky") << QStringLiteral(u"Label6") << QStringLiteral(u"Label5") << QStringLiteral(u"00");
    }
    // Labelled by its caption; its text readable through the text interface.
    void resultBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QString, caption);
        QFETCH(QString, shownAtStart);
        auto* label = find<QLabel>(main(), box);
        auto* captionLabel = find<QLabel>(main(), caption);
        QAccessibleInterface* a = iface(label);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::StaticText);
        QCOMPARE(related(label, QAccessible::Label), QList<QObject*>{captionLabel});
        QCOMPARE(related(captionLabel, QAccessible::Labelled), QList<QObject*>{label});
        QCOMPARE(iface(captionLabel)->text(QAccessible::Name), captionLabel->text());

        QAccessibleTextInterface* text = a->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), shownAtStart.size());
        QCOMPARE(text->text(0, text->characterCount()), shownAtStart);
        QCOMPARE(a->text(QAccessible::Name), shownAtStart);
    }

    // The text interface reads what the box shows, in parts too, and selects it.
    void textInterfaceReadsAndSelects()
    {
        main().show();
        QVERIFY(QTest::qWaitForWindowExposed(&main()));
        const QString set = QStringLiteral(u" 3   12   17   24   30");
        auto* label = find<QLabel>(main(), QStringLiteral(u"lbansbox(0)"));
        m_events->clear();
        main().setResultText(0, set);
        QCOMPARE(m_events->of(label, QAccessible::NameChanged).size(), 1);
        // The same text again is no news.
        main().setResultText(0, set);
        QCOMPARE(m_events->of(label, QAccessible::NameChanged).size(), 1);
        QAccessibleTextInterface* text = iface(label)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), set.size());
        QCOMPARE(text->text(5, 7), QStringLiteral(u"12"));
        QCOMPARE(text->text(0, -1), set);
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(6, QAccessible::WordBoundary, &start, &end).trimmed(), QStringLiteral(u"12"));
        QCOMPARE(text->selectionCount(), 0);
        text->setSelection(0, 5, 7);
        QCOMPARE(label->selectedText(), QStringLiteral(u"12"));
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(start, 5);
        QCOMPARE(end, 7);
        text->removeSelection(0);
        QCOMPARE(text->selectionCount(), 0);
        // Characters lie left to right inside the box, and are found again by place.
        const QRect first = text->characterRect(1);
        const QRect later = text->characterRect(5);
        QVERIFY(first.isValid() && later.isValid());
        QVERIFY(first.right() < later.left());
        QVERIFY(QRect(label->mapToGlobal(QPoint(0, 0)), label->size()).contains(later));
        QCOMPARE(text->offsetAtPoint(later.center()), 5);
        QVERIFY(!text->characterRect(set.size()).isValid());
        QCOMPARE(text->offsetAtPoint(label->mapToGlobal(QPoint(-5, -5))), -1);
    }

    // A whole run tells each new set and the lucky number as it appears: a name
    // change of its box, once, in the order they appear.
    void runAnnouncesEachResult()
    {
        frmLOTO& w = main();
        w.show();
        find<QAbstractButton>(w, QStringLiteral(u"Option2(0)"))->click();
        find<QAbstractButton>(w, QStringLiteral(u"comStart"))->click();
        QVERIFY(advanceUntil([&] { return w.run().state() == RouletteRun::State::Flash; }));
        m_events->clear();  // the resets of the start are not results
        QVERIFY(advanceUntil([&] { return !w.run().isRunning(); }));

        const QList<QObject*> boxes{find(w, QStringLiteral(u"lbansbox(0)")), find(w, QStringLiteral(u"lbansbox(1)")),
                                    find(w, QStringLiteral(u"lbansbox(2)")), find(w, QStringLiteral(u"Label6"))};
        QList<QObject*> told;
        for (const AccessibleEvents::Event& e : m_events->events) {
            if (e.type == QAccessible::NameChanged && boxes.contains(e.object))
                told.append(e.object);
        }
        QCOMPARE(told, boxes);
        for (QObject* box : boxes) {
            const QString shown = qobject_cast<QLabel*>(box)->text();
            QCOMPARE(iface(box)->text(QAccessible::Name), shown);
            QCOMPARE(iface(box)->textInterface()->text(0, static_cast<int>(shown.size())), shown);
        }
        // Every disc of the third set is checked, every other one not.
        const QString third = qobject_cast<QLabel*>(boxes[2])->text();
        const QStringList numbers = third.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(numbers.size(), 5);
        for (int disc = 0; disc < DiscGrid::kDiscCount; ++disc) {
            QAccessibleInterface* a = iface(find(w, QStringLiteral(u"shLOTO_No(%1)").arg(disc)));
            QCOMPARE(a->state().checked, numbers.contains(QString::number(disc + 1)));
        }
    }

    void settingsFields_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("example");
        QTest::newRow("0") << 0 << QStringLiteral(u"あなたが生まれた西暦") << QStringLiteral(u"(ex.　４桁　1999)");
        QTest::newRow("1") << 1 << QStringLiteral(u"あなたが生まれた月日") << QStringLiteral(u"(ex.　４桁　0930)");
        QTest::newRow("2") << 2 << QStringLiteral(u"あなたの記念日") << QStringLiteral(u"(ex.　８桁　19910812)");
        QTest::newRow("3") << 3 << QStringLiteral(u"あなたの血液型") << QStringLiteral(u"(ex.　３桁　242)");
        QTest::newRow("4") << 4 << QStringLiteral(u"大切な人の記念日") << QStringLiteral(u"(ex.　８桁　19981231)");
        QTest::newRow("5") << 5 << QStringLiteral(u"特別な日") << QStringLiteral(u"(ex.　４桁　0216)");
        QTest::newRow("6") << 6 << QStringLiteral(u"抽選日") << QStringLiteral(u"(ex.　８桁　19990912)");
        QTest::newRow("7") << 7 << QStringLiteral(u"好きな数字") << QStringLiteral(u"(ex.　２桁　07)");
    }
    // Named and labelled by its caption, described by its example.
    void settingsFields()
    {
        QFETCH(int, row);
        QFETCH(QString, caption);
        QFETCH(QString, example);
        frmSetting window(m_services);
        auto* field = find<QLineEdit>(window, QStringLiteral(u"txtIn(%1)").arg(row));
        QAccessibleInterface* a = iface(field);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QCOMPARE(a->text(QAccessible::Name), caption);
        QCOMPARE(a->text(QAccessible::Description), example);
        QCOMPARE(related(field, QAccessible::Label), QList<QObject*>{find(window, QStringLiteral(u"lbkou(%1)").arg(row))});
        QCOMPARE(find<QLabel>(window, QStringLiteral(u"Label1(%1)").arg(row))->text(), example);
    }

    void referenceButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("description");
        QTest::newRow("blood type") << QStringLiteral(u"Command1") << QStringLiteral(u"「血液型対応表」を開きます");
        QTest::newRow("era table") << QStringLiteral(u"comSanshou") << QStringLiteral(u"「西暦和暦互換表」を開きます");
    }
    // Each says which window it opens, by that window's title.
    void referenceButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, description);
        frmSetting window(m_services);
        QAccessibleInterface* a = iface(find(window, button));
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Description), description);
        frmBrad brad(m_services, nullptr);
        frmgokan gokan(m_services);
        QVERIFY(description.contains(button == u"Command1"_qs ? brad.windowTitle() : gokan.windowTitle()));
    }

    // Four groupings, each with a name of its own.
    void bloodTypeFrames()
    {
        frmBrad window(m_services, nullptr);
        QStringList names;
        for (const QString& frame : {u"Frame1"_qs, u"Frame2"_qs, u"Frame3(0)"_qs, u"Frame3(1)"_qs}) {
            QAccessibleInterface* a = iface(find<QGroupBox>(window, frame));
            QCOMPARE(a->role(), QAccessible::Grouping);
            names.append(a->text(QAccessible::Name));
        }
        QCOMPARE(names, (QStringList{u"ＡＢＯ式血液型"_qs, u"ＲＨ式血液型"_qs, u"Ａ型の遺伝子型"_qs, u"Ｂ型の遺伝子型"_qs}));
        // The genotype frames still show no caption.
        QVERIFY(find<QGroupBox>(window, QStringLiteral(u"Frame3(0)"))->title().isEmpty());
        QVERIFY(find<QGroupBox>(window, QStringLiteral(u"Frame3(1)"))->title().isEmpty());
    }
};

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
