#pragma once

#include <QImage>
#include <QLabel>

// The number on a disc: a plain-text label that draws no background. The disc
// beneath it is redrawn many times a second during a run, and the label over it
// with it; a plain label lays out and shapes its text at every paint, this one
// draws it once into a picture and afterwards only copies that. It paints
// exactly as a plain label with the same text, font, palette, geometry and
// alignment.
class DiscLabel : public QLabel {
    Q_OBJECT
public:
    explicit DiscLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What the picture was drawn for; any other value of these draws it anew.
    struct Drawn {
        QString text;
        Qt::Alignment alignment;
        qreal pixelRatio = 0.0;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };

    void drawPicture();

    QImage m_picture;
    Drawn m_drawn;
};
