#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>

// The number on a disc: a plain-text label that draws no background. The disc
// beneath it is redrawn many times a second during a run, and the label over it
// with it; a plain label lays out and shapes its text at every paint, this one
// draws it once into a picture and afterwards only copies that. It paints
// exactly as a plain label with the same text, font, palette, geometry and
// alignment.
//
// A label can also be drawn by a sibling that shows it, its disc (see
// drawnBy()): then it never paints on its own, and asks that widget to repaint
// whenever it would look different.
class DiscLabel : public QLabel {
    Q_OBJECT
public:
    explicit DiscLabel(const QString& text, QWidget* parent = nullptr);

    // What the label's own paint draws, at `pixelRatio`: a picture of the label's
    // size, transparent but for the text. Null for a label with a frame, margin,
    // indent, picture or selectable text, which paints as a plain label does.
    QImage picture(qreal pixelRatio);

    // From now on `painter`, a sibling, draws the label's picture in its own
    // paints, and the label itself paints nothing. The label's text is read at
    // each of those paints, so a new text shows at the next one.
    void setDrawnBy(QWidget* painter);
    QWidget* drawnBy() const { return m_drawnBy; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the picture was drawn for; any other value of these draws it anew.
    struct Drawn {
        QString text;
        Qt::Alignment alignment;
        qreal pixelRatio = 0.0;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };

    bool drawsAsPicture() const;
    void drawPicture();
    // Asks the widget that draws this label to repaint where the label lies.
    void drawnByUpdate(const QRect& oldGeometry = QRect());

    QImage m_picture;
    Drawn m_drawn;
    QPointer<QWidget> m_drawnBy;
};
