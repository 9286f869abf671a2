#pragma once

#include <QImage>
#include <QWidget>

// The board's picture, every canvas pixel drawn as a square of `scale` × `scale` screen
// pixels, or as a round LED with dark gaps between, as the board is seen from the stands.
class BoardPreviewView final : public QWidget
{
    Q_OBJECT
public:
    explicit BoardPreviewView(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    // The picture changed only in the area: the view takes and draws again that part alone.
    void updatePicture(const QImage &picture, const QRegion &area);
    const QImage &picture() const { return m_picture; }
    void setScale(int scale);
    int scale() const { return m_scale; }
    void setRoundLeds(bool round);
    bool roundLeds() const { return m_roundLeds; }
    // Round LEDs need room for a gap: below this scale the pixels stay squares.
    static const int smallestRoundScale = 3;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // One LED cell at the scale: dark, with a clear round hole where the pixel shows.
    void makeLedMask();

    QImage m_picture;
    QImage m_ledMask;
    int m_scale = 1;
    bool m_roundLeds = false;
};
