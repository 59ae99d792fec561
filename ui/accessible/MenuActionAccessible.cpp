/*
 * Answers queries about one menu entry from its QAction and from the menu bar or menu that holds
 * it, looking the holder up each time. The action is held by a weak pointer and may be deleted
 * while a reader keeps the interface, so the methods test it before use and isValid() turns false.
 * In the tree the holder is the parent and a submenu, if there is one, the only child. What a
 * reader may do is decided in actionNames(), and doAction() refuses anything else.
 */
#include "ui/accessible/MenuActionAccessible.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

namespace {

// The index of the access-key letter's '&' in `caption`, or -1.
qsizetype mnemonicIndex(const QString& caption)
{
    // Stopping one short of the end keeps at(i + 1) in range, so a lone '&' at the very end counts
    // as no access key. In "A&&B&C" the pair at 1 is skipped whole and the result is 4.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return i;
        ++i;  // "&&" is a plain '&'
    }
    return -1;
}

}  // namespace

MenuActionAccessible::MenuActionAccessible(QAction* action) : m_action(action) {}

QString MenuActionAccessible::nameOf(const QString& caption)
{
    // Matches half-width and full-width brackets, but only at the end of the caption: a
    // parenthesis followed by more text stays and loses just its '&'.
    static const QRegularExpression decoration(QStringLiteral(u"\\s*[(（][^()（）]*&[^&()（）][^()（）]*[)）]\\s*$"));
    // A menu may show a shortcut after a tab; that is the accelerator, not the name.
    QString name = caption.section(u'\t', 0, 0);
    // Works only once the tab part is cut off: in "保存(&S)\tCtrl+S" the parenthesis is not at the
    // end until then.
    name.remove(decoration);
    QString plain;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // The character after '&' is copied unexamined and stepped over, so "&&" gives one '&' and
        // "&File" gives "File".
        if (name.at(i) == u'&' && i + 1 < name.size()) {
            plain.append(name.at(++i));
            continue;
        }
        // Only a '&' that ends the name gets here as '&', and it is dropped.
        if (name.at(i) != u'&')
            plain.append(name.at(i));
    }
    return plain;
}

// An action can be attached to several objects; the first menu bar or menu among them counts as
// its owner, and other kinds, such as tool bars, are passed over.
QWidget* MenuActionAccessible::ownerOf(const QAction* action)
{
    if (action == nullptr)
        return nullptr;
    for (QObject* object : action->associatedObjects()) {
        if (qobject_cast<QMenuBar*>(object) || qobject_cast<QMenu*>(object))
            return static_cast<QWidget*>(object);
    }
    return nullptr;
}

QWidget* MenuActionAccessible::owner() const { return ownerOf(m_action); }

bool MenuActionAccessible::isValid() const { return m_action && owner(); }

QObject* MenuActionAccessible::object() const { return m_action; }

QWindow* MenuActionAccessible::window() const
{
    QWidget* own = owner();
    return own ? own->window()->windowHandle() : nullptr;
}

QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> MenuActionAccessible::relations(QAccessible::Relation) const
{
    return {};
}

QAccessibleInterface* MenuActionAccessible::focusChild() const { return nullptr; }

QAccessibleInterface* MenuActionAccessible::childAt(int, int) const { return nullptr; }

QAccessibleInterface* MenuActionAccessible::parent() const { return QAccessible::queryAccessibleInterface(owner()); }

// The submenu is the single child, at index 0. childCount() and indexOfChild() test for it in the
// same way and must change together with this.
QAccessibleInterface* MenuActionAccessible::child(int index) const
{
    if (index == 0 && m_action && m_action->menu())
        return QAccessible::queryAccessibleInterface(m_action->menu());
    return nullptr;
}

int MenuActionAccessible::childCount() const { return m_action && m_action->menu() ? 1 : 0; }

int MenuActionAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child && m_action && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
}

QString MenuActionAccessible::text(QAccessible::Text t) const
{
    if (!m_action)
        return QString();
    switch (t) {
    case QAccessible::Name:
        return nameOf(m_action->text());
    // The first of these that exists wins: the action's own shortcut, the text after a tab, the
    // access key.
    case QAccessible::Accelerator: {
        if (!m_action->shortcut().isEmpty())
            return m_action->shortcut().toString(QKeySequence::NativeText);
        const QString shown = m_action->text();
        if (shown.contains(u'\t'))
            return shown.section(u'\t', 1);
        const QString caption = shown;
        const qsizetype at = mnemonicIndex(caption);
        if (at < 0)
            return QString();
        // A bare modifier prints with its joining sign, "Alt+", so none is added. In "ファイル(&F)"
        // the '&' is at 5 and the letter at 6, which gives "Alt+F".
        return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + caption.at(at + 1).toUpper();
    }
    default:
        return QString();
    }
}

void MenuActionAccessible::setText(QAccessible::Text, const QString&) {}

QRect MenuActionAccessible::rect() const
{
    QWidget* own = owner();
    QRect local;
    if (auto* bar = qobject_cast<QMenuBar*>(own))
        local = bar->actionGeometry(m_action);
    else if (auto* menu = qobject_cast<QMenu*>(own))
        local = menu->actionGeometry(m_action);
    // Also catches a missing owner, which leaves `local` null, so `own` can be used below.
    if (local.isNull())
        return QRect();
    return QRect(own->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role MenuActionAccessible::role() const
{
    return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State MenuActionAccessible::state() const
{
    QAccessible::State s;
    QWidget* own = owner();
    if (!m_action || !own)
        return s;
    if (!own->isVisible() || !m_action->isVisible())
        s.invisible = true;
    // A menu item has no keyboard focus of its own; being its owner's active action stands for it.
    if (auto* menu = qobject_cast<QMenu*>(own)) {
        if (menu->activeAction() == m_action)
            s.focused = true;
    } else if (auto* bar = qobject_cast<QMenuBar*>(own)) {
        if (bar->activeAction() == m_action)
            s.focused = true;
    }
    if (own->style()->styleHint(QStyle::SH_Menu_MouseTracking))
        s.hotTracked = true;
    if (m_action->isSeparator() || !m_action->isEnabled())
        s.disabled = true;
    if (m_action->isCheckable())
        s.checkable = true;
    if (m_action->isChecked())
        s.checked = true;
    if (m_action->menu())
        s.hasPopup = true;
    // Disabled items remain focusable; only separators are not.
    s.focusable = !m_action->isSeparator();
    return s;
}

void* MenuActionAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast matters: the caller gets a bare void*, so it must already point at the action
    // interface part of this object, which has two bases.
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

// Offers one name at most: showing the menu for an item with a submenu, pressing for another,
// nothing for a separator or a disabled item.
QStringList MenuActionAccessible::actionNames() const
{
    if (!m_action || m_action->isSeparator() || !m_action->isEnabled())
        return {};
    return {m_action->menu() ? showMenuAction() : pressAction()};
}

void MenuActionAccessible::doAction(const QString& actionName)
{
    // This also guards the code below, since the list is empty when the action is gone, disabled
    // or a separator.
    if (!actionNames().contains(actionName))
        return;
    QWidget* own = owner();
    // An item with a submenu is made the active one in its owner and is never triggered.
    if (m_action->menu()) {
        if (auto* bar = qobject_cast<QMenuBar*>(own))
            bar->setActiveAction(m_action);
        else if (auto* menu = qobject_cast<QMenu*>(own))
            menu->setActiveAction(m_action);
        return;
    }
    m_action->trigger();
}

// Empty because the keys are reported as the Accelerator text instead.
QStringList MenuActionAccessible::keyBindingsForAction(const QString&) const { return {}; }
