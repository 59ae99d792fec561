#pragma once

#include <QDialog>
#include <QSize>
#include <array>

// The frame shared by the program's modal windows: a title bar with the system
// menu and the close box (a minimize box on request), the window's own icon
// painted at 48, 32 and 16 pixels (":/<name>-48.png" ...), the
// design's face at the window's size, a fixed size, and no closing by Escape:
// it would drop what the window holds without a word, so only the window's own
// buttons and its close box close it.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    enum class MinimizeBox { Without, With };

    // The sizes of a window's icon files, in pixels.
    static constexpr std::array<const char16_t*, 3> kIconSizes{u"48", u"32", u"16"};

    struct Frame {
        const char16_t* name = nullptr;   // object name, and the stem of the icon files
        const char16_t* title = nullptr;
        double fontPt = 0.0;
        MinimizeBox minimizeBox = MinimizeBox::Without;
        // Client size in twips; empty when the window fixes its size itself
        // (around a menu bar, for one).
        QSize fixedSizeTwips;
    };

protected:
    FixedDialog(const Frame& frame, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;
};
