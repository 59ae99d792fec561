#include "ui/windows/frmgokan.h"

#include "profile/ModMain.h"
#include "tables/EraTable.h"
#include "toolkit/Toolkit.h"
#include "toolkit/Twips.h"
#include "ui/design/BgrColor.h"
#include "ui/design/ControlColors.h"
#include "ui/design/Fonts.h"
#include "ui/widgets/PushButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTextDocument>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int kTableBoxLeft = 255;
constexpr int kTableBoxTop = 135;
constexpr int kTableBoxWidth = 5805;
constexpr int kTableBoxHeight = 7515;
constexpr int kCloseButtonTop = 7815;
constexpr int kCloseButtonWidth = 1335;
constexpr int kCloseButtonHeight = 495;
constexpr double kWindowFontPt = 9.75;
// Even pixel sizes only: an ASCII space then stays exactly half an ideographic one
// also where glyph advances are whole pixels.
constexpr int kLargestBoxFontPx = 12;
constexpr int kSmallestBoxFontPx = 8;
constexpr int kBoxFontStepPx = 2;

// The gaps of the rows line the columns up in a fixed-pitch face in which an ASCII
// space is half an ideographic space, and only while no row wraps: the largest
// size of such a face at which the widest row fits the box.
QFont fittingFont(const QPlainTextEdit& box, const QStringList& lines)
{
    const int scrollBar = box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &box);
    const int room = box.width() - 2 * box.frameWidth() - scrollBar
                   - 2 * static_cast<int>(box.document()->documentMargin()) - 2;
    QFont font = fixedPitchGothicFont(kLargestBoxFontPx);
    for (int px = kLargestBoxFontPx; px >= kSmallestBoxFontPx; px -= kBoxFontStepPx) {
        font = fixedPitchGothicFont(px);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines)
            widest = qMax(widest, metrics.horizontalAdvance(line));
        if (widest <= room)
            break;
    }
    return font;
}

}  // namespace

frmgokan::frmgokan(const AppServices& services, QWidget* parent)
    : FixedDialog(Frame{u"frmgokan", kTitle, kWindowFontPt, MinimizeBox::Without,
                        QSize(kClientWidthTwips, kClientHeightTwips)},
                  parent),
      m_services(services)
{

    m_tableBox = new QPlainTextEdit(this);
    m_tableBox->setObjectName(QStringLiteral("Text1"));
    m_tableBox->setGeometry(twipsRect(kTableBoxLeft, kTableBoxTop, kTableBoxWidth, kTableBoxHeight));
    m_tableBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tableBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_tableBox->setAccessibleName(windowTitle());
    // Tab leaves the box, as in the other windows, instead of typing a tab.
    m_tableBox->setTabChangesFocus(true);
    connect(m_tableBox, &QPlainTextEdit::cursorPositionChanged, this, &frmgokan::describeCursorRow);

    m_closeButton = new PushButton(QStringLiteral(u"閉じる"), this);
    m_closeButton->setObjectName(QStringLiteral("Command1"));
    m_closeButton->resize(twipsSize(kCloseButtonWidth, kCloseButtonHeight));
    connect(m_closeButton, &QPushButton::clicked, this, &frmgokan::onCloseClicked);

    onLoad();
}

frmgokan::~frmgokan() = default;

void frmgokan::onLoad()
{
    m_services.toolkit.centreWindow(*this);

    setBackColor(this, m_services.modMain.Back_Color);
    // The text box keeps its own colours.
    QPalette own = QApplication::palette(m_tableBox);
    own.setResolveMask(~QPalette::ResolveMask(0));
    m_tableBox->setPalette(own);

    // Centred by the outer width; the frame is known to the toolkit only once shown,
    // so before that this is the client width.
    const int outerWidth = pxToTwips(frameGeometry().width());
    m_closeButton->move(twipsToPx(outerWidth / 2 - kCloseButtonWidth / 2), twipsToPx(kCloseButtonTop));

    // A QPlainTextEdit keeps lines as blocks: the CR LF of each row becomes one line break.
    const QString text = EraTable::boxText();
    m_tableBox->setFont(fittingFont(*m_tableBox, text.split(QStringLiteral("\r\n"))));
    m_tableBox->setPlainText(text);
    m_describedRow = -1;
    describeCursorRow();
}

void frmgokan::describeCursorRow()
{
    // A line of the box is a row of the table as long as the user has typed no line break.
    const int row = m_tableBox->textCursor().blockNumber();
    if (row == m_describedRow)
        return;
    m_describedRow = row;
    m_tableBox->setAccessibleDescription(EraTable::rowReading(row));
}

void frmgokan::onCloseClicked()
{
    accept();
}

