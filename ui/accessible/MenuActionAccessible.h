#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

class QAction;
class QWidget;

// A menu item (of a menu bar or a drop-down menu) as a screen reader meets it: Qt's
// own item, except that its name leaves out the access-key decoration of the caption.
// "ファイル(&Fﾊ)" is named "ファイル" and "設定保存(&S)" "設定保存": readers would read
// the parenthesis, the letter and the kana aloud. The access key stays the item's
// accelerator (Alt+F), and stays the key that chooses it.
class MenuActionAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit MenuActionAccessible(QAction* action);

    // The caption without its access-key decoration: a trailing parenthesis that holds
    // a '&' goes whole, any other single '&' goes ("&&" stands for '&'), and so does a
    // shortcut shown after a tab.
    static QString nameOf(const QString& caption);
    // The menu bar or menu that shows `action`, or null.
    static QWidget* ownerOf(const QAction* action);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QWidget* owner() const;

    QPointer<QAction> m_action;
};
