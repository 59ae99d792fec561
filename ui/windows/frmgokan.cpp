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

constexpr int kText1Left = 255;
constexpr int kText1Top = 135;
constexpr int kText1Width = 5805;
constexpr int kText1Height = 7515;
constexpr int kCommand1Top = 7815;
constexpr int kCommand1Width = 1335;
constexpr int kCommand1Height = 495;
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

    m_Text1 = new QPlainTextEdit(this);
    m_Text1->setObjectName(QStringLiteral("Text1"));
    m_Text1->setGeometry(twipsRect(kText1Left, kText1Top, kText1Width, kText1Height));
    m_Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_Text1->setAccessibleName(windowTitle());
    // Tab leaves the box, as in the other windows, instead of typing a tab.
    m_Text1->setTabChangesFocus(true);
    connect(m_Text1, &QPlainTextEdit::cursorPositionChanged, this, &frmgokan::describeCursorRow);

    m_Command1 = new PushButton(QStringLiteral(u"閉じる"), this);
    m_Command1->setObjectName(QStringLiteral("Command1"));
    m_Command1->resize(twipsSize(kCommand1Width, kCommand1Height));
    connect(m_Command1, &QPushButton::clicked, this, &frmgokan::Command1_Click);

    Form_Load();
}

frmgokan::~frmgokan() = default;

void frmgokan::Form_Load()
{
    m_services.toolkit.centreWindow(*this);

    setBackColor(this, m_services.modMain.Back_Color);
    // The text box keeps its own colours.
    QPalette own = QApplication::palette(m_Text1);
    own.setResolveMask(~QPalette::ResolveMask(0));
    m_Text1->setPalette(own);

    // Centred by the outer width; the frame is known to the toolkit only once shown,
    // so before that this is the client width.
    const int outerWidth = pxToTwips(frameGeometry().width());
    m_Command1->move(twipsToPx(outerWidth / 2 - kCommand1Width / 2), twipsToPx(kCommand1Top));

    // A QPlainTextEdit keeps lines as blocks: the CR LF of each row becomes one line break.
    const QString text = EraTable::boxText();
    m_Text1->setFont(fittingFont(*m_Text1, text.split(QStringLiteral("\r\n"))));
    m_Text1->setPlainText(text);
    m_describedRow = -1;
    describeCursorRow();
}

void frmgokan::describeCursorRow()
{
    // A line of the box is a row of the table as long as the user has typed no line break.
    const int row = m_Text1->textCursor().blockNumber();
    if (row == m_describedRow)
        return;
    m_describedRow = row;
    m_Text1->setAccessibleDescription(EraTable::rowReading(row));
}

void frmgokan::Command1_Click()
{
    accept();
}

