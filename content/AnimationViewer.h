#pragma once

#include "content/PictureContent.h"

class QLabel;
class QMovie;
class ContentFrame;

// Item content "Animation Viewer": plays one animated picture file, stretched over the item.
class AnimationViewer final : public PictureContent
{
    Q_OBJECT
public:
    explicit AnimationViewer(ContentFrame *frame);

    void anyValueChanged() override;
    void setValue(QString key, QVariant value) override;

    // The current movie, null until a path has been set; it may be one that cannot play.
    QMovie *movie() const { return m_movie; }
    QLabel *label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QMovie *m_movie = nullptr; // a child of the content, deleted when it is replaced
};
