#include "content/AnimationViewer.h"

#include "content/ContentSettingsPanel.h"
#include "content/GeometryBounds.h"
#include "content/PictureReader.h"
#include "items/ScreenItem.h"
#include "settings/FilePathEdit.h"
#include "settings/IntEdit.h"

#include <QDebug>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMovie>

AnimationViewer::AnimationViewer(ScreenItem *frame) : ContentViewer(frame)
{
    const QRect geometry = GeometryBounds::itemGeometry(this);
    m_values["Type"] = QStringLiteral("Animation Viewer");
    m_values["Path"] = QString();
    m_values["X"] = geometry.x();
    m_values["Y"] = geometry.y();
    m_values["W"] = geometry.width();
    m_values["H"] = geometry.height();

    m_label = new QLabel(this);
    m_label->setScaledContents(true);
    m_label->move(0, 0);
    m_label->show();
}

void AnimationViewer::selectFile()
{
    const QString path = QFileDialog::getOpenFileName(this, "Select any file...", QString(), QString());
    if (path.isEmpty())
        return;
    m_values["Path"] = path;
    emit valueChanged("Path", path);
    setValue("Path", path);
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>> AnimationViewer::getValueNameTypeDefinition()
{
    return {{"Path", Parameters::FilePath},
            {"X", Parameters::Int},
            {"Y", Parameters::Int},
            {"W", Parameters::Int},
            {"H", Parameters::Int}};
}

void AnimationViewer::anyValueChanged()
{
    qDebug() << "void AnimationViewer::anyValueChanged()";
    applyGeometry();
    update();
}

void AnimationViewer::setValue(QString key, QVariant value)
{
    m_values[key] = value;
    if (key == QLatin1String("Path")) {
        m_label->clear();
        delete m_movie;
        const QString path = value.toString();
        // A file that cannot play still becomes the current movie, one that never starts.
        m_movie = new QMovie(this);
        if (PictureReader::isAcceptableFile(path))
            m_movie->setFileName(path);
        if (m_movie->isValid()) {
            m_label->setMovie(m_movie);
            m_movie->start();
            // The first frame, at the natural size, is there once the movie has started; a
            // movie whose header reads but whose first frame does not is no movie.
            QSize frameSize = m_movie->currentImage().size();
            if (frameSize.isEmpty()) {
                m_movie->stop();
                m_label->clear();
            } else {
                const QSize screen = GeometryBounds::screenSize(this);
                if (screen.isValid())
                    frameSize = frameSize.boundedTo(screen);
                m_values["W"] = frameSize.width();
                m_values["H"] = frameSize.height();
                if (ScreenItem *item = frame())
                    item->resize(frameSize);
            }
            // The next frames come at the content's size even when the resize above did
            // not change it; the label stretches the first one.
            m_movie->setScaledSize(size());
        }
    }
    anyValueChanged();
}

void AnimationViewer::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

QVariant AnimationViewer::getMinValue(QString key)
{
    return GeometryBounds::minimum(key);
}

QVariant AnimationViewer::getMaxValue(QString key)
{
    return GeometryBounds::maximum(this, key);
}

void AnimationViewer::buildSettingsPanel(QWidget *panel)
{
    if (!panel)
        return;
    ContentSettingsPanel builder(this, panel);
    auto *path = builder.addEditor(new FilePathEdit(panel), "Path", true);
    auto *x = builder.addEditor(new IntEdit(panel), "X", true);
    auto *y = builder.addEditor(new IntEdit(panel), "Y", true);
    auto *w = builder.addEditor(new IntEdit(panel), "W", true);
    auto *h = builder.addEditor(new IntEdit(panel), "H", true);
    builder.addAreaSection(x, y, w, h);
    auto *grid = new QGridLayout(builder.addBasicSection());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(path, 0, 0, 1, 2);
    builder.finish();
}

void AnimationViewer::resizeEvent(QResizeEvent *event)
{
    ContentViewer::resizeEvent(event);
    m_label->setGeometry(0, 0, width(), height());
    if (m_movie)
        m_movie->setScaledSize(size());
}
