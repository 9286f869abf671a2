#include "content/TextOutput.h"

TextOutput::TextOutput(ScreenItem *frame) : ContentViewer(frame)
{
    m_values["Type"] = QStringLiteral("Text");
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>> TextOutput::getValueNameTypeDefinition()
{
    return {};
}

void TextOutput::anyValueChanged() {}

void TextOutput::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

QVariant TextOutput::getMinValue(QString) { return {}; }

QVariant TextOutput::getMaxValue(QString) { return {}; }

void TextOutput::buildSettingsPanel(QWidget *) {}
