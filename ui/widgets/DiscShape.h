#pragma once

#include "predict/DiscStyles.h"
#include "ui/widgets/DiscLabel.h"

#include <QHashFunctions>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QtGlobal>
#include <vector>

// A circle shape: an outline of a given colour, width and style around an
// interior that is either filled with the fill colour or left open, so the
// parent's background shows through. Every setter that changes a value asks
// for a repaint; repaintNow() draws at once.
//
// Painting is cheap: each look (size, colours, width, styles, pixel ratio) is
// drawn once, antialiased, into a picture that every disc of that look shares;
// a disc puts its number on a copy of it once per look, and a paint only copies
// that.
class DiscShape : public QWidget {
    Q_OBJECT
public:
    static constexpr quint32 kDefaultColor = 0x000000;  // 0x00BBGGRR
    static constexpr int kDefaultBorderWidth = 1;

    // What the disc does with the rest of its rectangle.
    enum class Ground {
        SeeThrough,  // the parent shows around the circle and through an open disc
        // The disc first paints its rectangle in its palette's Window colour. On a
        // parent of that plain colour it looks just as a see-through disc, and
        // nothing beneath it needs painting when only the disc changes.
        PlainWindow,
    };

    explicit DiscShape(QWidget* parent = nullptr);

    quint32 borderColor() const { return m_borderColor; }
    void setBorderColor(quint32 bgr);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);
    quint32 fillColor() const { return m_fillColor; }
    void setFillColor(quint32 bgr);
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);

    // The colour at which the disc counts as lit: a lit disc is checked for screen
    // readers and says so in its accessible description.
    void setLitColor(quint32 bgr);

    // When screen readers hear of a change of the lit state. Whatever is chosen, a
    // reader that asks is told the disc's present state.
    enum class Telling {
        AtOnce,  // a state change event with each change
        Held,    // no events; tellLitState() tells the net change
    };
    void setTelling(Telling telling);
    Telling telling() const { return m_telling; }
    // Sends one state change event when the lit state differs from the one readers
    // were last told, whatever the telling.
    void tellLitState();

    Ground ground() const { return m_ground; }
    void setGround(Ground ground);
    bool isLit() const { return m_borderColor == m_litColor; }

    void repaintNow() { repaint(); }

    // The number shown on the disc, a sibling label where the number stands. The
    // disc draws it in its own paint, over the shape, so that a disc and its
    // number cost one paint; the label stays a control of its own for its name,
    // geometry and font, and paints nothing itself. What of the label lies
    // outside the disc is not drawn.
    void setCaption(DiscLabel* caption);
    DiscLabel* caption() const { return m_caption; }

    // Accessible descriptions of the two states.
    static QString litDescription();
    static QString restDescription();
    QString litStateDescription() const { return isLit() ? litDescription() : restDescription(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Everything that decides how a disc looks; values that do not show are left
    // out, so that, say, open discs of any fill colour share one picture.
    struct Look {
        int width = 0;
        int height = 0;
        qreal pixelRatio = 1.0;
        int pen = 0;
        quint32 borderColor = 0;
        bool filled = false;
        quint32 fillColor = 0;
        bool grounded = false;
        QRgb ground = 0;
        friend bool operator==(const Look&, const Look&) = default;
        friend size_t qHash(const Look& look, size_t seed = 0)
        {
            return qHashMulti(seed, look.width, look.height, look.pixelRatio, look.pen, look.borderColor, look.filled,
                              look.fillColor, look.grounded, look.ground);
        }
    };
    Look currentLook() const;
    QImage picture() const;
    // The picture of `look`, drawn once and shared by every disc of that look.
    static QImage sharedPicture(const Look& look);
    void changed();
    void litStateMayHaveChanged();

    QPointer<DiscLabel> m_caption;
    // The look last drawn and its picture, which most paints draw again.
    mutable Look m_lastLook;
    mutable QImage m_lastPicture;
    // The disc's pictures with its number on them, one for each look shown; a disc
    // changes between a few looks.
    struct Composed {
        qint64 shape = 0;   // cache key of the look's picture
        qint64 number = 0;  // cache key of the number's picture
        QPoint offset;      // of the number from the disc
        QImage picture;
    };
    std::vector<Composed> m_composed;
    Ground m_ground = Ground::SeeThrough;
    bool m_toldLit = false;  // the lit state screen readers were last told
    Telling m_telling = Telling::AtOnce;

    quint32 m_borderColor = kDefaultColor;
    int m_borderWidth = kDefaultBorderWidth;
    quint32 m_fillColor = kDefaultColor;
    FillStyle m_fillStyle = FillStyle::Transparent;
    BorderStyle m_borderStyle = BorderStyle::Solid;
    quint32 m_litColor = 0x0000FF;
};
