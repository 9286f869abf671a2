#include "app/BoardPreviewView.h"

#include <QPaintEvent>
#include <QPainter>

namespace {
const QColor ledGap(12, 12, 12);
}

BoardPreviewView::BoardPreviewView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardPreviewView::setPicture(const QImage &picture)
{
    m_picture = picture;
    setFixedSize(sizeHint());
    update();
}

void BoardPreviewView::updatePicture(const QImage &picture, const QRegion &area)
{
    // The view keeps pixels of its own: the picture is painted again in place, and one that
    // shared its pixels with the view would be copied whole at each change.
    if (picture.size() != m_picture.size() || picture.format() != m_picture.format()) {
        setPicture(picture.copy());
        return;
    }
    QPainter painter(&m_picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &rect : area) {
        painter.drawImage(rect, picture, rect);
        update(QRect(rect.topLeft() * m_scale, rect.size() * m_scale));
    }
}

void BoardPreviewView::setScale(int scale)
{
    if (scale < 1 || scale == m_scale)
        return;
    m_scale = scale;
    makeLedMask();
    setFixedSize(sizeHint());
    update();
}

void BoardPreviewView::setRoundLeds(bool round)
{
    if (round == m_roundLeds)
        return;
    m_roundLeds = round;
    makeLedMask();
    update();
}

QSize BoardPreviewView::sizeHint() const
{
    return m_picture.size() * m_scale;
}

void BoardPreviewView::makeLedMask()
{
    m_ledMask = QImage();
    if (!m_roundLeds || m_scale < smallestRoundScale)
        return;
    m_ledMask = QImage(m_scale, m_scale, QImage::Format_ARGB32_Premultiplied);
    m_ledMask.fill(ledGap);
    QPainter painter(&m_ledMask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The gap is a fifth of the pitch, at least one screen pixel.
    const qreal gap = qMax(1.0, m_scale / 5.0);
    painter.drawEllipse(QRectF(gap / 2, gap / 2, m_scale - gap, m_scale - gap));
}

void BoardPreviewView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    // A translucent board shows over the dark of the unlit board.
    painter.fillRect(exposed, ledGap);
    if (m_picture.isNull())
        return;
    // Only the canvas pixels under the exposed rectangle, each scaled to a square.
    const QRect source(exposed.left() / m_scale, exposed.top() / m_scale,
        exposed.width() / m_scale + 2, exposed.height() / m_scale + 2);
    const QRect pixels = source & m_picture.rect();
    const QRect target(pixels.topLeft() * m_scale, pixels.size() * m_scale);
    painter.drawImage(target, m_picture, pixels);
    if (!m_ledMask.isNull())
        painter.fillRect(exposed, QBrush(m_ledMask));
}
