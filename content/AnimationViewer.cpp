#include "content/AnimationViewer.h"

AnimationViewer::AnimationViewer(ScreenItem *frame) : ContentViewer(frame)
{
    m_values["Type"] = QStringLiteral("Animation Viewer");
}

void AnimationViewer::selectFile() {}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>> AnimationViewer::getValueNameTypeDefinition()
{
    return {};
}

void AnimationViewer::anyValueChanged() {}

void AnimationViewer::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

QVariant AnimationViewer::getMinValue(QString) { return {}; }

QVariant AnimationViewer::getMaxValue(QString) { return {}; }

void AnimationViewer::buildSettingsPanel(QWidget *) {}
