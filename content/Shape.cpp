#include "content/Shape.h"

Shape::Shape(ScreenItem *frame) : ContentViewer(frame)
{
    m_values["Type"] = QStringLiteral("Shape");
}

QVector<QPair<QString, ContentViewer::Parameters::ValueType>> Shape::getValueNameTypeDefinition()
{
    return {};
}

void Shape::anyValueChanged() {}

void Shape::storeGeometry(QRect geometry)
{
    storeAndAnnounceGeometry(geometry);
}

QVariant Shape::getMinValue(QString) { return {}; }

QVariant Shape::getMaxValue(QString) { return {}; }

void Shape::buildSettingsPanel(QWidget *) {}
