#include "content/AnimationViewer.h"

#include "content/PictureKeys.h"
#include "content/PictureReader.h"
#include "settings/DesignerLog.h"

#include <QDebug>
#include <QLabel>
#include <QMovie>
#include <QPainter>

namespace {
// The label covers the content: the frame's marks go above the movie's frame.
class MovieLabel final : public QLabel
{
public:
    explicit MovieLabel(ContentViewer *content) : QLabel(content), m_content(content) { }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        QPainter painter(this);
        m_content->paintFrameMarks(&painter, this);
    }

private:
    ContentViewer *m_content;
};
}

AnimationViewer::AnimationViewer(ContentFrame *frame)
    : PictureContent(frame, QStringLiteral("Animation Viewer"))
{
    m_label = new MovieLabel(this);
    m_label->setScaledContents(true);
    m_label->setGeometry(rect());
    m_label->show();
}

void AnimationViewer::anyValueChanged()
{
    qCDebug(lcDesigner) << "void AnimationViewer::anyValueChanged()";
    applyGeometry();
    update();
}

void AnimationViewer::setValue(QString key, QVariant value)
{
    m_values[key] = value;
    if (key == PictureKeys::path) {
        m_label->clear();
        delete m_movie;
        const QString path = value.toString();
        // A file that cannot play still becomes the current movie, one that never starts.
        m_movie = new QMovie(this);
        // The movie decodes with the decoder that the checks chose from the file's content.
        const QByteArray format = PictureReader::acceptableFormat(path);
        if (!format.isEmpty()) {
            m_movie->setFormat(format);
            m_movie->setFileName(path);
        }
        if (m_movie->isValid()) {
            m_label->setMovie(m_movie);
            m_movie->start();
            // The first frame, at the natural size, is there once the movie has started; a
            // movie whose header reads but whose first frame does not is no movie.
            const QSize frameSize = m_movie->currentImage().size();
            if (frameSize.isEmpty()) {
                m_movie->stop();
                m_label->clear();
            } else {
                takeNaturalSize(frameSize);
            }
            // The next frames come at the content's size even when the resize above did
            // not change it; the label stretches the first one.
            m_movie->setScaledSize(size());
        }
    }
    anyValueChanged();
}

void AnimationViewer::resizeEvent(QResizeEvent *event)
{
    ContentViewer::resizeEvent(event);
    m_label->setGeometry(0, 0, width(), height());
    if (m_movie)
        m_movie->setScaledSize(size());
}
