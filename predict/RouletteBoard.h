#pragma once

#include "predict/DiscStyles.h"
#include "predict/DrawEngine.h"

#include <QString>
#include <QtGlobal>

// What the roulette run may do to the main window. The window implements it;
// tests record it. A call does its work and returns: it never processes events
// and never destroys the run.
//
// "Repaint" asks for a control to be redrawn in the next frame; showFrame() draws
// that frame at once, every control asked for since the last one together, so a
// step of the run that changes eight discs costs one frame, not eight.
class RouletteBoard {
public:
    // The controls that a run locks and unlocks.
    enum class Control {
        startButton,     // comStart
        stopButton,      // comStop
        settingsButton,  // comSet
        weightGroup0,    // frWeit(0) to frWeit(3)
        weightGroup1,
        weightGroup2,
        weightGroup3,
        modeGroup,       // Frame1
    };

    static constexpr quint32 kBlue = 0xFF0000;  // 0x00BBGGRR
    static constexpr quint32 kRed = 0x0000FF;
    static constexpr int kDiscCount = kLotoMax;  // disc i stands for the number i + 1
    static constexpr int kResultBoxes = 3;

    // What the result boxes and the lucky-number box show before the first run,
    // and again at the start of each run.
    static QString resultStartText(int box) { return QStringLiteral(u"LOTO Number %1").arg(box + 1); }
    static constexpr char16_t kLuckyStartText[] = u"00";

    virtual ~RouletteBoard() = default;

    virtual quint32 discBorderColor(int disc) const = 0;
    virtual void setDiscBorderColor(int disc, quint32 color) = 0;
    virtual void setDiscFillColor(int disc, quint32 color) = 0;
    virtual void setDiscStyles(int disc, FillStyle fillStyle, BorderStyle borderStyle) = 0;
    virtual void repaintDisc(int disc) = 0;

    virtual void setResultText(int box, const QString& text) = 0;  // lbansbox(box)
    virtual void repaintResult(int box) = 0;
    virtual void showFrame() = 0;
    virtual void setLuckyText(const QString& text) = 0;            // Label6

    virtual void setControlEnabled(Control control, bool enabled) = 0;

    virtual bool isFullyAutomatic() const = 0;   // Option2(0) selected
    virtual WeightChoices weights() const = 0;  // selected option of opWeit1..opWeit4
};
