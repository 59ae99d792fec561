#include "AccessibleEvents.h"
#include "FakeServices.h"
#include "RunDriver.h"

#include "profile/ModMain.h"
#include "tables/EraTable.h"
#include "toolkit/AppServices.h"
#include "ui/accessible/AccessibleFactory.h"
#include "ui/accessible/MenuActionAccessible.h"
#include "ui/accessible/SpokenName.h"
#include "ui/design/Fonts.h"
#include "ui/widgets/Announcer.h"
#include "ui/widgets/DiscGrid.h"
#include "ui/widgets/DiscShape.h"
#include "ui/widgets/RefusalNotice.h"
#include "ui/widgets/SpokenLinesEdit.h"
#include "toolkit/QtToolkit.h"
#include "tables/WinningGuide.h"
#include "ui/windows/frmBrad.h"
#include "ui/windows/frmLOTO.h"
#include "ui/windows/frmSetting.h"
#include "ui/windows/frmgokan.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QApplication>
#include <QLocale>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QRadioButton>
#include <functional>
#include <memory>

// What a screen reader finds in each window: the tree, roles, names, states,
// relations and the events that tell it about changes.
class tst_Accessibility : public QObject, protected FakeServices {
    Q_OBJECT

private:
    // Enough for what a set changes: the controls locked (the first set) or unlocked
    // (the last), its discs, its result and its announcement. A run's flashes send
    // thousands if counted.
    static constexpr qsizetype kMaxEventsPerSet = 40;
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

    void runEventsPerSet_data()
    {
        QTest::addColumn<int>("mode");  // Option2 index: 0 fully automatic, 1 manual
        QTest::newRow("fully automatic") << 0;
        QTest::newRow("manual") << 1;
    }
    // A run sends readers a few events per set, not one per flash: a reader that
    // falls behind drops everything, the results too. The discs tell their net
    // change once a set is shown.
    void runEventsPerSet()
    {
        QFETCH(int, mode);
        frmLOTO& w = main();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        find<QAbstractButton>(w, QStringLiteral(u"Option2(%1)").arg(mode))->click();
        m_events->clear();
        find<QAbstractButton>(w, QStringLiteral(u"comStart"))->click();
        // In manual mode each set is stopped after a few flash cycles, by Stop.
        QVERIFY(advanceUntil([&] {
            if (mode == 1 && w.run().state() == RouletteRun::State::Flash && w.run().flashCycle() > 3)
                find<QAbstractButton>(w, QStringLiteral(u"comStop"))->click();
            return !w.run().isRunning();
        }));

        const QList<QObject*> boxes{find(w, QStringLiteral(u"lbansbox(0)")), find(w, QStringLiteral(u"lbansbox(1)")),
                                    find(w, QStringLiteral(u"lbansbox(2)")), find(w, QStringLiteral(u"Label6"))};
        // The events from the start (or the last set) up to each set's text.
        QList<QList<AccessibleEvents::Event>> perSet(1);
        for (const AccessibleEvents::Event& e : m_events->events) {
            perSet.back().append(e);
            if (e.type == QAccessible::NameChanged && boxes.indexOf(e.object) >= 0 && perSet.size() <= 3
                && qobject_cast<QLabel*>(e.object)->text() == qobject_cast<QLabel*>(e.object)->accessibleName()
                && !qobject_cast<QLabel*>(e.object)->text().startsWith(u"LOTO"))
                perSet.append(QList<AccessibleEvents::Event>{});
        }
        QCOMPARE(perSet.size(), 4);  // three sets, then the lucky number and the end
        for (int set = 0; set < perSet.size(); ++set) {
            int discEvents = 0;
            for (const AccessibleEvents::Event& e : perSet[set]) {
                if (qobject_cast<DiscShape*>(e.object))
                    ++discEvents;
            }
            // The five discs of the set light, the last set's five go out.
            QVERIFY2(discEvents <= 2 * kSetSize, qPrintable(QString::number(discEvents)));
            QVERIFY2(perSet[set].size() <= kMaxEventsPerSet, qPrintable(QString::number(perSet[set].size())));
        }
        // No disc sends a description change: the description follows the state.
        for (const AccessibleEvents::Event& e : m_events->events)
            QVERIFY(!(qobject_cast<DiscShape*>(e.object) && e.type == QAccessible::DescriptionChanged));
        // What a reader asks for is still the truth.
        const QStringList third = qobject_cast<QLabel*>(boxes[2])->text().split(u' ', Qt::SkipEmptyParts);
        for (int disc = 0; disc < DiscGrid::kDiscCount; ++disc) {
            QAccessibleInterface* a = iface(find(w, QStringLiteral(u"shLOTO_No(%1)").arg(disc)));
            const bool lit = third.contains(QString::number(disc + 1));
            QCOMPARE(a->state().checked, lit);
            QCOMPARE(a->text(QAccessible::Description), lit ? DiscShape::litDescription() : DiscShape::restDescription());
        }
    }

    void announcements_data()
    {
        QTest::addColumn<int>("mode");  // Option2 index: 0 fully automatic, 1 manual
        QTest::newRow("fully automatic") << 0;
        QTest::newRow("manual") << 1;
    }
    // Each set and the lucky number are announced as they appear, with their
    // caption, by a notification that shows: readers speak it wherever the focus
    // is, and the focus stays where the user has it (on Stop in manual mode).
    void announcements()
    {
        QFETCH(int, mode);
        frmLOTO& w = main();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        auto* announcer = w.findChild<Announcer*>();
        QVERIFY(announcer);
        QAccessibleInterface* a = iface(announcer);
        QCOMPARE(a->role(), QAccessible::Notification);
        QVERIFY(!announcer->isVisible());
        QVERIFY(!a->state().focusable);

        find<QAbstractButton>(w, QStringLiteral(u"Option2(%1)").arg(mode))->click();
        m_events->clear();
        QStringList told;
        QList<QWidget*> focusAtTelling;
        int seen = 0;
        find<QAbstractButton>(w, QStringLiteral(u"comStart"))->click();
        auto* stop = find<QAbstractButton>(w, QStringLiteral(u"comStop"));
        QVERIFY(advanceUntil([&] {
            for (; seen < m_events->events.size(); ++seen) {
                const AccessibleEvents::Event& e = m_events->events[seen];
                if (e.object == announcer && e.type == QAccessible::ObjectShow) {
                    told.append(a->text(QAccessible::Name));
                    focusAtTelling.append(QApplication::focusWidget());
                }
            }
            if (mode == 1 && w.run().state() == RouletteRun::State::Flash && w.run().flashCycle() > 2
                && QApplication::focusWidget() == stop)
                QTest::keyClick(stop, Qt::Key_Space);
            return !w.run().isRunning();
        }));
        for (; seen < m_events->events.size(); ++seen) {
            const AccessibleEvents::Event& e = m_events->events[seen];
            if (e.object == announcer && e.type == QAccessible::ObjectShow) {
                told.append(a->text(QAccessible::Name));
                focusAtTelling.append(QApplication::focusWidget());
            }
        }
        // The start in its mode's word; in manual mode each flash says which set awaits
        // Stop; each set once; the end with the lucky number, in one announcement.
        QStringList expected{mode == 0 ? u"全自動で開始"_qs : u"手動で開始"_qs};
        QList<int> setAnnouncements;
        for (int box = 0; box < 3; ++box) {
            if (mode == 1)
                expected << QString(QChar(u'１' + box)) + u"組\u3000ストップ待ち"_qs;
            setAnnouncements << static_cast<int>(expected.size());
            expected << find<QLabel>(w, QStringLiteral(u"Label%1").arg(box + 2))->text() + u'\u3000'
                            + find<QLabel>(w, QStringLiteral(u"lbansbox(%1)").arg(box))->text().trimmed();
        }
        expected << u"本日のラッキー数字\u3000"_qs + find<QLabel>(w, QStringLiteral(u"Label6"))->text()
                        + u"\u3000抽選終了"_qs;
        QCOMPARE(told, expected);
        QVERIFY(!told[setAnnouncements[0]].contains(u"LOTO"));
        // Manual mode: the user stops each set from Stop, which keeps the focus.
        if (mode == 1) {
            for (int set = 0; set < 3; ++set)
                QCOMPARE(focusAtTelling[setAnnouncements[set]], stop);
        }
        // The last message stays the notification's name for a reader's review.
        QCOMPARE(announcer->lastMessage(), expected.back());
    }

    // After the window's controls, Tab reaches the three result boxes and the
    // lucky number, each labelled by its caption and named by what it shows.
    void resultsByTab()
    {
        frmLOTO& w = main();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        find<QWidget>(w, QStringLiteral(u"Option2(1)"))->setFocus(Qt::TabFocusReason);
        const QStringList boxes{u"lbansbox(0)"_qs, u"lbansbox(1)"_qs, u"lbansbox(2)"_qs, u"Label6"_qs};
        const QStringList captions{u"１組"_qs, u"２組"_qs, u"３組"_qs, u"本日のラッキー数字"_qs};
        m_events->clear();
        for (int i = 0; i < boxes.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            QCOMPARE(focus->objectName(), boxes[i]);
            QAccessibleInterface* a = iface(focus);
            QVERIFY(a->state().focusable);
            QVERIFY(a->state().focused);
            QCOMPARE(a->text(QAccessible::Name), qobject_cast<QLabel*>(focus)->text());
            const QList<QObject*> labels = related(focus, QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(qobject_cast<QLabel*>(labels.front())->text(), captions[i]);
            QVERIFY(!m_events->of(focus, QAccessible::Focus).isEmpty());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral(u"comSet"));
    }

    void fieldText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("three digits") << QStringLiteral(u"102");
        QTest::newRow("leading zero") << QStringLiteral(u"07");
        QTest::newRow("one digit") << QStringLiteral(u"5");
        QTest::newRow("full stop last") << QStringLiteral(u"7.");
        QTest::newRow("empty") << QString();
        QTest::newRow("long") << QString(4000, u'9') + u'1';
    }
    // A reader speaks a field's line cut at its text attribute runs, joined while
    // they agree: the runs must cover every character, the last one too.
    void fieldText()
    {
        QFETCH(QString, value);
        m_modMain.Prof_Data[1] = value;
        frmSetting window(m_services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        auto* field = find<QLineEdit>(window, QStringLiteral(u"txtIn(1)"));
        field->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* a = iface(field);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QVERIFY(a->state().editable);
        QCOMPARE(a->text(QAccessible::Value), value);
        QAccessibleTextInterface* text = a->textInterface();
        QVERIFY(text);
        const int count = static_cast<int>(value.size());
        QCOMPARE(text->characterCount(), count);
        // Focus selects the whole text, with the cursor at its end.
        QCOMPARE(text->cursorPosition(), count);
        if (count > 0) {
            QCOMPARE(text->selectionCount(), 1);
            int selStart = -1;
            int selEnd = -1;
            text->selection(0, &selStart, &selEnd);
            QCOMPARE(text->text(selStart, selEnd), value);
        }
        // The line at the last character, as a reader asks for it at the end.
        int start = -1;
        int end = -1;
        if (count > 0) {
            QCOMPARE(text->textAtOffset(count - 1, QAccessible::LineBoundary, &start, &end), value);
            QCOMPARE(end, count);
        }
        // The attribute runs, walked as a reader walks them.
        QString spoken;
        int runEnd = 0;
        for (int offset = 0; offset < count;) {
            const QString attributes = text->attributes(offset, &start, &end);
            QVERIFY2(end > offset, qPrintable(QStringLiteral(u"empty run at %1").arg(offset)));
            QVERIFY(attributes.contains(u"language:"_qs + QLocale().bcp47Name()));
            spoken += text->text(qMax(start, offset), end);
            runEnd = end;
            offset = end;
        }
        QCOMPARE(runEnd, count);
        QCOMPARE(spoken, value);
    }

    // Text written through the editable text interface passes the key rule.
    void fieldEditedByReader()
    {
        m_modMain.Prof_Data[0] = QStringLiteral(u"1999");
        frmSetting window(m_services);
        auto* field = find<QLineEdit>(window, QStringLiteral(u"txtIn(0)"));
        QAccessibleEditableTextInterface* edit = iface(field)->editableTextInterface();
        QVERIFY(edit);
        edit->insertText(4, QStringLiteral(u"a.5"));
        QCOMPARE(field->text(), QStringLiteral(u"1999.5"));
        edit->replaceText(0, 2, QStringLiteral(u"２0"));
        QCOMPARE(field->text(), QStringLiteral(u"099.5"));
        edit->deleteText(3, 5);
        QCOMPARE(field->text(), QStringLiteral(u"099"));
        iface(field)->setText(QAccessible::Value, QStringLiteral(u"-12"));
        QCOMPARE(field->text(), QStringLiteral(u"12"));
    }

    void menuNames_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("letter and kana") << QStringLiteral(u"ファイル(&Fﾊ)") << QStringLiteral(u"ファイル");
        QTest::newRow("letter") << QStringLiteral(u"設定保存(&S)") << QStringLiteral(u"設定保存");
        QTest::newRow("full-width parenthesis") << QStringLiteral(u"終了（&X）") << QStringLiteral(u"終了");
        QTest::newRow("shortcut after a tab") << QStringLiteral(u"元に戻す(&U)\tCtrl+Z") << QStringLiteral(u"元に戻す");
        QTest::newRow("inner mnemonic") << QStringLiteral(u"&Open") << QStringLiteral(u"Open");
        QTest::newRow("plain ampersand") << QStringLiteral(u"A && B") << QStringLiteral(u"A & B");
        QTest::newRow("parenthesis without mnemonic") << QStringLiteral(u"西暦(1999)") << QStringLiteral(u"西暦(1999)");
        QTest::newRow("none") << QStringLiteral(u"閉じる") << QStringLiteral(u"閉じる");
    }
    void menuNames()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(MenuActionAccessible::nameOf(caption), name);
    }

    // Menu items are named without their access-key decorations, which stay their
    // accelerators and the keys that choose them.
    void menusAsRead()
    {
        frmLOTO& w = main();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAccessibleInterface* bar = iface(w.menuBar());
        QVERIFY(bar);
        QStringList names;
        QStringList keys;
        for (int i = 0; i < bar->childCount(); ++i) {
            QAccessibleInterface* item = bar->child(i);
            QVERIFY(item);
            QCOMPARE(item->role(), QAccessible::MenuItem);
            QCOMPARE(item->parent()->object(), w.menuBar());
            QCOMPARE(bar->indexOfChild(item), i);
            names << item->text(QAccessible::Name);
            keys << item->text(QAccessible::Accelerator);
        }
        QCOMPARE(names, (QStringList{u"ファイル"_qs, u"宝くじ当選番号案内"_qs}));
        QCOMPARE(keys, (QStringList{u"Alt+F"_qs, u"Alt+L"_qs}));
        // The drop-down menu and its item.
        QAccessibleInterface* file = bar->child(0);
        QCOMPARE(file->childCount(), 1);
        QAccessibleInterface* menu = file->child(0);
        QVERIFY(menu);
        QCOMPARE(menu->childCount(), 2);
        QAccessibleInterface* history = menu->child(0);
        QCOMPARE(history->text(QAccessible::Name), QStringLiteral(u"履歴"));
        QCOMPARE(history->text(QAccessible::Accelerator), QStringLiteral(u"Alt+H"));
        QAccessibleInterface* end = menu->child(1);
        QCOMPARE(end->text(QAccessible::Name), QStringLiteral(u"終了"));
        QCOMPARE(end->text(QAccessible::Accelerator), QStringLiteral(u"Alt+X"));
        QVERIFY(end->actionInterface());
        QCOMPARE(end->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        // The captions themselves keep their access keys.
        QCOMPARE(qobject_cast<QAction*>(end->object())->text(), QStringLiteral(u"終了(&Xｻ)"));

        frmSetting settings(m_services);
        QAccessibleInterface* settingsBar = iface(settings.findChild<QMenuBar*>());
        QVERIFY(settingsBar);
        QAccessibleInterface* items = settingsBar->child(0)->child(0);
        QStringList settingsNames;
        for (int i = 0; i < items->childCount(); ++i) {
            if (items->child(i)->role() != QAccessible::Separator)
                settingsNames << items->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(settingsNames, (QStringList{u"設定保存"_qs, u"設定完了"_qs, u"閉じる"_qs}));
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

    // The code the copy button copies is read with its caption, reached by Tab
    // after the copy button, and said by the copy button itself.
    void bloodTypeCode()
    {
        frmBrad window(m_services, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        auto* code = find<QLabel>(window, QStringLiteral(u"lbBrad"));
        auto* caption = find<QLabel>(window, QStringLiteral(u"Label1"));
        QAccessibleInterface* a = iface(code);
        QCOMPARE(a->role(), QAccessible::StaticText);
        QCOMPARE(related(code, QAccessible::Label), QList<QObject*>{caption});
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral(u"202"));
        QVERIFY(a->state().focusable);
        auto* copy = find<QWidget>(window, QStringLiteral(u"Command1"));
        QCOMPARE(iface(copy)->text(QAccessible::Description), QStringLiteral(u"対応値\u3000202"));
        copy->setFocus(Qt::TabFocusReason);
        QTest::keyClick(copy, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), code);

        m_events->clear();
        find<QAbstractButton>(window, QStringLiteral(u"opRH(1)"))->click();
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral(u"208"));
        QCOMPARE(iface(copy)->text(QAccessible::Description), QStringLiteral(u"対応値\u3000208"));
        QCOMPARE(m_events->of(code, QAccessible::NameChanged).size(), 1);
    }

    // The settings window describes itself by its intro; the examples are read with
    // their fields, not as eight texts of the window.
    void settingsWindowDescription()
    {
        frmSetting window(m_services);
        QCOMPARE(iface(&window)->text(QAccessible::Description), find<QLabel>(window, QStringLiteral(u"lbpro"))->text());
        QList<QObject*> shown;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                if (QAccessibleInterface* child = node->child(i)) {
                    shown.append(child->object());
                    walk(child);
                }
            }
        };
        walk(iface(&window));
        for (int row = 0; row < frmSetting::kRowCount; ++row) {
            QVERIFY(!shown.contains(find(window, QStringLiteral(u"Label1(%1)").arg(row))));
            QVERIFY(shown.contains(find(window, QStringLiteral(u"txtIn(%1)").arg(row))));
            QVERIFY(find(window, QStringLiteral(u"Label1(%1)").arg(row))->isVisibleTo(&window));
        }
        QVERIFY(shown.contains(find(window, QStringLiteral(u"lbpro"))));
    }

    // The era table's row at the cursor is described with its eras, once per row:
    // most rows show bare numbers.
    void eraRowsDescribed()
    {
        frmgokan window(m_services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        auto* box = find<QPlainTextEdit>(window, QStringLiteral(u"Text1"));
        box->setFocus(Qt::TabFocusReason);
        QAccessibleInterface* a = iface(box);
        QCOMPARE(a->text(QAccessible::Description), EraTable::rowReading(0));
        m_events->clear();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral(u"明治３５年　西暦１９０２年、昭和２８年　西暦１９５３年"));
        QCOMPARE(m_events->of(box, QAccessible::DescriptionChanged).size(), 1);
        // Along the row: no news.
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(m_events->of(box, QAccessible::DescriptionChanged).size(), 1);
        // A separator has nothing to say; the row after it is read again.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(a->text(QAccessible::Description), QString());
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(a->text(QAccessible::Description), EraTable::rowReading(6));
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(a->text(QAccessible::Description), QString());  // after the last CR LF
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral(u"昭和２６年　西暦１９５１年、平成１４年　西暦２００２年"));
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
    // What the announcer of `window` was told since the events were last cleared.
    QStringList toldBy(QWidget& window)
    {
        auto* announcer = window.findChild<Announcer*>();
        QStringList told;
        if (!announcer)
            return told;
        for (const AccessibleEvents::Event& e : m_events->of(announcer, QAccessible::ObjectShow))
            told.append(e.name);
        return told;
    }

    void spokenNames_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("space inside a word") << u"手　動"_qs << u"手動"_qs;
        QTest::newRow("before the last character") << u"ＲＨ－　型"_qs << u"ＲＨ－型"_qs;
        QTest::newRow("leading and trailing") << u"　　おめでとうございます　"_qs << u"おめでとうございます"_qs;
        QTest::newRow("a run between words") << u"迷い　　　それは正常"_qs << u"迷い それは正常"_qs;
        QTest::newRow("an ASCII word break") << u"LOTO Number 1"_qs << u"LOTO Number 1"_qs;
        QTest::newRow("none") << u"全自動"_qs << u"全自動"_qs;
    }
    void spokenNames()
    {
        QFETCH(QString, caption);
        QFETCH(QString, spoken);
        QCOMPARE(spokenName(caption), spoken);
    }

    // Options are named as a speech engine reads them; what they show stays.
    void optionNamesWithoutLayoutSpaces()
    {
        auto* manual = find<QRadioButton>(main(), QStringLiteral(u"Option2(1)"));
        QCOMPARE(manual->text(), u"手　動"_qs);
        QCOMPARE(iface(manual)->text(QAccessible::Name), u"手動"_qs);
        frmBrad window(m_services, nullptr);
        const QStringList shown{u"ＲＨ＋　型"_qs, u"ＲＨ－　型"_qs};
        const QStringList names{u"ＲＨ＋型"_qs, u"ＲＨ－型"_qs};
        for (int j = 0; j < 2; ++j) {
            auto* option = find<QRadioButton>(window, QStringLiteral(u"opRH(%1)").arg(j));
            QCOMPARE(option->text(), shown[j]);
            QCOMPARE(iface(option)->text(QAccessible::Name), names[j]);
        }
    }

    // A Stop pressed between two sets is cued when pressed; the next flash, which it
    // ends at once, then does not ask for Stop again.
    void queuedStopIsCued()
    {
        frmLOTO& w = main();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        m_events->clear();
        find<QAbstractButton>(w, QStringLiteral(u"comStart"))->click();
        auto* stop = find<QAbstractButton>(w, QStringLiteral(u"comStop"));
        bool stoppedFirst = false;
        bool queued = false;
        QVERIFY(advanceUntil([&] {
            const RouletteRun::State state = w.run().state();
            if (!stoppedFirst && state == RouletteRun::State::Flash && w.run().flashCycle() > 2) {
                stop->click();
                stoppedFirst = true;
            }
            if (stoppedFirst && !queued && state == RouletteRun::State::Pause && w.run().currentSet() == 1) {
                stop->click();
                queued = true;
            }
            return queued && w.run().currentSet() == 2 && state == RouletteRun::State::Pause;
        }));
        const QStringList told = toldBy(w);
        QCOMPARE(told.count(u"ストップを予約しました"_qs), 1);
        QCOMPARE(told.count(u"１組\u3000ストップ待ち"_qs), 1);
        QCOMPARE(told.count(u"２組\u3000ストップ待ち"_qs), 0);
        // Cued before the second set's own announcement, which nothing follows at once.
        QVERIFY(told.indexOf(u"ストップを予約しました"_qs) < told.size() - 1);
        QVERIFY(told.last().startsWith(u"２組\u3000"_qs));
        QVERIFY(!told.last().contains(u"ストップ"_qs));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byInputMethod");
        QTest::addColumn<QString>("word");
        QTest::newRow("a letter") << u"a"_qs << false << RefusalNotice::wordFor(DigitLineEdit::Refusal::OtherCharacter);
        QTest::newRow("a minus") << u"-"_qs << false << RefusalNotice::wordFor(DigitLineEdit::Refusal::OtherCharacter);
        QTest::newRow("a full-width digit key") << u"１"_qs << false
                                                << RefusalNotice::wordFor(DigitLineEdit::Refusal::FullWidthCharacter);
        QTest::newRow("an input method's year") << u"１９７５"_qs << true
                                                << RefusalNotice::wordFor(DigitLineEdit::Refusal::FullWidthCharacter);
        QTest::newRow("an input method's full stop") << u"。"_qs << true
                                                     << RefusalNotice::wordFor(DigitLineEdit::Refusal::FullWidthCharacter);
    }
    // A refused key beeps each time and says why, at most once a second; the field
    // keeps its text. Full-width digits, as an input method types them, have their
    // own word.
    void refusals()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byInputMethod);
        QFETCH(QString, word);
        QCOMPARE(word.isEmpty(), false);
        frmSetting window(m_services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        auto* field = find<QLineEdit>(window, QStringLiteral(u"txtIn(0)"));
        field->setFocus(Qt::TabFocusReason);
        field->setText(u"19"_qs);
        field->end(false);
        const auto bring = [&] {
            if (byInputMethod) {
                QInputMethodEvent commit;
                commit.setCommitString(typed);
                QApplication::sendEvent(field, &commit);
            } else {
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, typed, Qt::NoModifier);
            }
        };
        m_events->clear();
        m_toolkit.beeps = 0;
        bring();
        m_clock.advanceMs(400);
        bring();
        QCOMPARE(field->text(), u"19"_qs);
        QCOMPARE(m_toolkit.beeps, 2);
        QCOMPARE(toldBy(window), QStringList{word});
        m_clock.advanceMs(RefusalNotice::kMinGapNs / Clock::kNsPerMs);
        bring();
        QCOMPARE(m_toolkit.beeps, 3);
        QCOMPARE(toldBy(window), (QStringList{word, word}));
        QVERIFY(m_toolkit.boxes.isEmpty());
        // Keys that type nothing a field keeps, Enter and Backspace, are no refusal.
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(m_toolkit.beeps, 3);
    }

    // Complete and Save say that they succeeded, and show nothing.
    void successIsAnnounced()
    {
        QTemporaryDir dir;
        m_modMain.App_Path = dir.path();
        frmSetting window(m_services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_events->clear();
        find<QAbstractButton>(window, QStringLiteral(u"comsetting"))->click();
        QCOMPARE(toldBy(window), QStringList{u"設定を反映しました"_qs});
        window.findChild<QAction*>(QStringLiteral(u"mnu2_save"))->trigger();
        QCOMPARE(toldBy(window), (QStringList{u"設定を反映しました"_qs, u"保存しました"_qs}));
        QVERIFY(m_toolkit.boxes.isEmpty());
        QVERIFY(!window.findChild<Announcer*>()->isVisibleTo(&window) || window.findChild<Announcer*>()->size() == QSize(1, 1));
    }

    // The blood-type window describes itself by its instruction, and each choice that
    // changes the code says the new code once; opening says none.
    void bloodTypeAnnouncements()
    {
        frmBrad window(m_services, nullptr);
        QCOMPARE(iface(&window)->text(QAccessible::Description), find<QLabel>(window, u"Label2"_qs)->text());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(toldBy(window), QStringList());
        find<QAbstractButton>(window, u"opABO_1(1)"_qs)->click();
        find<QAbstractButton>(window, u"opRH(1)"_qs)->click();
        find<QAbstractButton>(window, u"opABO(2)"_qs)->click();
        find<QAbstractButton>(window, u"opRH(1)"_qs)->click();  // already chosen: no change
        QCOMPARE(toldBy(window), (QStringList{u"対応値\u3000262"_qs, u"対応値\u3000268"_qs, u"対応値\u3000308"_qs}));
    }

    // The era table as a reader gets it: each row with its eras, in ASCII digits that
    // its find matches; a found offset moves the box's cursor to the row; no offset a
    // reader may use is out of the box's range; the box shows the table unchanged.
    void eraTableText()
    {
        frmgokan window(m_services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* box = find<SpokenLinesEdit>(window, QStringLiteral(u"Text1"));
        QVERIFY(box);
        QString shown = EraTable::boxText();
        shown.replace(u"\r\n"_qs, u"\n"_qs);
        QCOMPARE(box->toPlainText(), shown);
        QAccessibleTextInterface* text = iface(box)->textInterface();
        QVERIFY(text);
        const int count = text->characterCount();
        const QString all = text->text(0, count);
        QCOMPARE(all.split(u'\n').size(), EraTable::kRowCount + 1);
        QCOMPARE(all.split(u'\n').at(1), u"明治35年\u3000西暦1902年、昭和28年\u3000西暦1953年"_qs);
        QTest::failOnWarning(QRegularExpression(u".*"_qs));
        for (const auto& [year, row] : std::initializer_list<std::pair<const char16_t*, int>>{
                 {u"1975", 27}, {u"1902", 1}, {u"1912", 13}, {u"2002", 60}}) {
            const int found = static_cast<int>(all.indexOf(QString::fromUtf16(year)));
            QVERIFY2(found >= 0, qPrintable(QString::fromUtf16(year)));
            text->setCursorPosition(found);
            QCOMPARE(box->textCursor().blockNumber(), row);
            int start = -1;
            int end = -1;
            const QString line = text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end);
            QVERIFY2(line.contains(QString::fromUtf16(year)), qPrintable(line));
        }
        for (int offset = 0; offset <= count; offset += 7) {
            int start = -1;
            int end = -1;
            text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            QVERIFY(start >= 0 && end <= count && start <= end);
        }
        for (int offset : {count, count + 1, count + 2269, -5}) {
            text->setCursorPosition(offset);
            text->setSelection(0, offset, count + 10);
            QVERIFY(box->textCursor().position() < box->document()->characterCount());
        }
        // Arrow keys move the reader's caret with the box's.
        box->moveCursor(QTextCursor::Start);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(text->cursorPosition(), static_cast<int>(all.indexOf(u'\n')) + 1);
        // A row the user has edited is read as it stands.
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClicks(box, u"x"_qs);
        QVERIFY(text->text(0, text->characterCount()).split(u'\n').at(1).endsWith(u"1953x"_qs));
    }

    void messageBoxRoles_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("described");
        const QString maxim = u"戌の刻に買うべし"_qs;
        const QString guide = WinningGuide::text();
        QTest::newRow("maxim, no icon") << int(Toolkit::BoxIcon::None) << maxim << int(QAccessible::Dialog) << QString()
                                        << maxim;
        QTest::newRow("guide, information") << int(Toolkit::BoxIcon::Information) << guide << int(QAccessible::Dialog)
                                            << WinningGuide::spokenNote() << WinningGuide::spokenNote();
        // Ideographic spaces part words as ASCII blanks do.
        const QString spaced = u"迷い　それは正常"_qs;
        QTest::newRow("maxim of two words") << int(Toolkit::BoxIcon::None) << spaced << int(QAccessible::Dialog)
                                            << QString() << spaced;
        const QString manyWords = u"迷い　　　それは正常\r\n\r\nひらめき　それは幸運"_qs;
        QTest::newRow("maxim of four words") << int(Toolkit::BoxIcon::None) << manyWords << int(QAccessible::Dialog)
                                             << QString() << QString();
        QTest::newRow("save failure, warning") << int(Toolkit::BoxIcon::Warning) << u"保存できません"_qs
                                               << int(QAccessible::AlertMessage) << QString() << QString();
    }
    // A box that informs is a dialog to a reader, one that warns an alert. Its text is
    // said once: readers read an alert's labels and a dialog's label of three words or
    // more, and the description carries the text only where they would not; what the
    // box does not show follows.
    void messageBoxRoles()
    {
        QFETCH(int, icon);
        QFETCH(QString, shown);
        QFETCH(int, role);
        QFETCH(QString, note);
        QFETCH(QString, described);
        QtToolkit toolkit;
        int seenRole = -1;
        QString name;
        QString description;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            QAccessibleInterface* a = iface(box);
            seenRole = int(a->role());
            name = a->text(QAccessible::Name);
            description = a->text(QAccessible::Description);
            box->done(QMessageBox::Ok);
        });
        poll.start(0);
        toolkit.messageBox(nullptr, shown, u"題"_qs, static_cast<Toolkit::BoxIcon>(icon), note);
        poll.stop();
        QCOMPARE(seenRole, role);
        QCOMPARE(name, u"題"_qs);
        QCOMPARE(description, described);
    }

    // The guide's box tells a reader that closing it leaves the address on the clipboard.
    void guideBoxNote()
    {
        main().findChild<QAction*>(QStringLiteral(u"mnu_Loto"))->trigger();
        QCOMPARE(m_toolkit.boxes.size(), 1);
        QCOMPARE(m_toolkit.boxes[0].spokenNote, WinningGuide::spokenNote());
        QVERIFY(m_toolkit.boxes[0].spokenNote.contains(u"クリップボード"_qs));
        QVERIFY(!m_toolkit.boxes[0].text.contains(u"クリップボード"_qs));
    }
    // A window built before it is shown (the main window is built behind the maxim)
    // tells readers, as it shows, that each of its controls shows: they keep the
    // state they learnt while it was hidden.
    void controlsShowWithTheWindow()
    {
        frmLOTO& w = main();
        m_events->clear();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList missing;
        for (const QString& name : {u"Label7"_qs, u"Label1"_qs, u"Label2"_qs, u"Label5"_qs, u"shLOTO_No(0)"_qs,
                                    u"shLOTO_No(30)"_qs, u"lbansbox(0)"_qs, u"Label6"_qs, u"comStart"_qs, u"comStop"_qs,
                                    u"comSet"_qs, u"Frame1"_qs, u"Option2(1)"_qs, u"frWeit(0)"_qs, u"opWeit1(0)"_qs,
                                    u"Image1"_qs}) {
            if (m_events->of(find(w, name), QAccessible::ObjectShow).isEmpty())
                missing.append(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }
    // A dialog's announcer stands apart: readers would say the dialog's name and
    // description before each word. The main window's stays in its window.
    void announcersOfDialogsStandApart()
    {
        frmSetting settings(m_services);
        frmBrad brad(m_services, nullptr);
        for (QWidget* window : {static_cast<QWidget*>(&settings), static_cast<QWidget*>(&brad)}) {
            auto* announcer = window->findChild<Announcer*>();
            QVERIFY(announcer);
            QCOMPARE(iface(announcer)->parent()->object(), qApp);
            std::function<bool(QAccessibleInterface*)> lists = [&](QAccessibleInterface* node) {
                for (int i = 0; i < node->childCount(); ++i) {
                    QAccessibleInterface* child = node->child(i);
                    if (child && (child->object() == announcer || lists(child)))
                        return true;
                }
                return false;
            };
            QVERIFY(!lists(iface(window)));
        }
        auto* inMain = main().findChild<Announcer*>();
        QCOMPARE(iface(inMain)->parent()->object(), main().centralWidget());
    }
};

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
