#include "ui/widgets/DigitLineEdit.h"

#include "profile/KeyRule.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

DigitLineEdit::DigitLineEdit(QWidget* parent) : QLineEdit(parent)
{
    m_inputLimit = maxLength();
}

void DigitLineEdit::setInputLimit(int limit)
{
    m_inputLimit = limit;
    setMaxLength(std::max(limit, static_cast<int>(text().size())));
}

void DigitLineEdit::setTextUncut(const QString& text)
{
    // QLineEdit cuts any text at its maximum length, that of setText() too.
    setMaxLength(std::max(m_inputLimit, static_cast<int>(text.size())));
    setText(text);
}

qsizetype DigitLineEdit::inputCeiling() const
{
    return std::max<qsizetype>(m_inputLimit, text().size());
}

bool DigitLineEdit::fitsInPlaceOfSelection(qsizetype count) const
{
    return text().size() - selectedText().size() + count <= inputCeiling();
}

void DigitLineEdit::tellDropped(QStringView typed)
{
    bool dropped = false;
    bool fullWidth = false;
    for (QChar c : typed) {
        // Control characters are commands of keys (Esc, Ctrl with a letter), not typing.
        if (KeyRule::admits(c) || c.category() == QChar::Other_Control)
            continue;
        dropped = true;
        fullWidth = fullWidth || KeyRule::isFullWidthForm(c);
    }
    if (dropped)
        emit inputRefused(fullWidth ? Refusal::FullWidthCharacter : Refusal::OtherCharacter);
}

void DigitLineEdit::insertFiltered(const QString& text)
{
    const QString kept = KeyRule::filter(text);
    if (kept.isEmpty())
        return;
    // QLineEdit would insert as much as fits and drop the rest without a word.
    if (!fitsInPlaceOfSelection(kept.size())) {
        emit inputRefused(Refusal::TooLong);
        return;
    }
    insert(kept);
}

void DigitLineEdit::pasteFiltered()
{
    if (isReadOnly())
        return;
    insertFiltered(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void DigitLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Editing shortcuts are commands, not characters: copy, cut, select-all, undo and
    // redo do their usual work, and paste lets in the admitted characters only.
    if (event == QKeySequence::Paste) {
        pasteFiltered();
        event->accept();
        return;
    }
    if (event == QKeySequence::Copy || event == QKeySequence::Cut || event == QKeySequence::SelectAll
        || event == QKeySequence::Undo || event == QKeySequence::Redo) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    // Keys that type nothing (arrows, Home, End, Delete ...) edit as usual.
    if (text.isEmpty() || event->key() == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (text.size() == 1) {
        switch (KeyRule::forChar(text.front().unicode())) {
        case KeyRule::Action::Pass:
            if (text.front().unicode() != KeyRule::kBackspace && !fitsInPlaceOfSelection(1)) {
                emit inputRefused(Refusal::TooLong);
                return;
            }
            QLineEdit::keyPressEvent(event);
            return;
        case KeyRule::Action::DiscardAndNext:
            emit nextFieldRequested();
            return;
        case KeyRule::Action::Discard:
            tellDropped(text);
            return;
        }
        return;
    }
    // Several characters from one key (a compose sequence): each is judged alone.
    QString kept;
    for (QChar c : text) {
        if (KeyRule::forChar(c.unicode()) == KeyRule::Action::Pass && c.unicode() != KeyRule::kBackspace)
            kept.append(c);
    }
    tellDropped(text);
    insertFiltered(kept);
}

void DigitLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QString kept = KeyRule::filter(event->commitString());
    const qsizetype growth = kept.size() - event->replacementLength();
    const bool fits = growth <= 0 || fitsInPlaceOfSelection(growth);
    if (kept == event->commitString() && fits) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    tellDropped(event->commitString());
    if (!fits) {
        emit inputRefused(Refusal::TooLong);
        kept.clear();
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, kept.isEmpty() ? 0 : event->replacementStart(),
                             kept.isEmpty() ? 0 : event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

void DigitLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    // The standard menu's paste would insert the clipboard unchecked, and Qt offers
    // no way to tell its actions apart; this menu has the same commands.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const auto add = [&](const char* name, const char* label, QKeySequence::StandardKey key, bool enabled, auto slot) {
        QString text = QCoreApplication::translate("QLineEdit", label);
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        if (!shortcut.isEmpty())
            text += u'\t' + shortcut;
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, slot);
    };
    add("edit-undo", "&Undo", QKeySequence::Undo, editable && isUndoAvailable(), &QLineEdit::undo);
    add("edit-redo", "&Redo", QKeySequence::Redo, editable && isRedoAvailable(), &QLineEdit::redo);
    menu->addSeparator();
    add("edit-cut", "Cu&t", QKeySequence::Cut, editable && hasSelectedText() && echoMode() == Normal, &QLineEdit::cut);
    add("edit-copy", "&Copy", QKeySequence::Copy, hasSelectedText() && echoMode() == Normal, &QLineEdit::copy);
    add("edit-paste", "&Paste", QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text(QClipboard::Clipboard).isEmpty(), &DigitLineEdit::pasteFiltered);
    add("edit-delete", "Delete", QKeySequence::UnknownKey, editable && hasSelectedText(), &QLineEdit::del);
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(),
        &QLineEdit::selectAll);
    menu->popup(event->globalPos());
    event->accept();
}

void DigitLineEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* source = event->mimeData();
    if (!source || !source->hasText()) {
        event->ignore();
        return;
    }
    const QString kept = KeyRule::filter(source->text());
    if (kept.isEmpty()) {
        event->ignore();
        return;
    }
    // A drop inserts at the drop point and replaces nothing; moving text within the
    // field does not lengthen it.
    const bool moveWithin = event->source() == this && event->proposedAction() == Qt::MoveAction;
    if (!moveWithin && text().size() + kept.size() > inputCeiling()) {
        emit inputRefused(Refusal::TooLong);
        event->ignore();
        return;
    }
    QMimeData filteredData;
    filteredData.setText(kept);
    QDropEvent filtered(event->position(), event->possibleActions(), &filteredData, event->buttons(), event->modifiers(),
                        event->type());
    filtered.setDropAction(event->proposedAction());
    QLineEdit::dropEvent(&filtered);
    if (filtered.isAccepted()) {
        event->setDropAction(filtered.dropAction());
        event->accept();
    } else {
        event->ignore();
    }
}

void DigitLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Coming back to the window, from the menu bar or from a popup menu is no focus
    // change of the user's: the text and the cursor stay as they were.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return;
    selectAll();
    m_selectAllOnRelease = reason == Qt::MouseFocusReason;
}

void DigitLineEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (m_selectAllOnRelease)
        selectAll();
}

void DigitLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        // The X11 selection paste of the base class would insert the text unchecked.
        if (!isReadOnly()) {
            deselect();
            insertFiltered(QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (m_selectAllOnRelease) {
        m_selectAllOnRelease = false;
        selectAll();
    }
}
