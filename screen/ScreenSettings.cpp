#include "screen/ScreenSettings.h"

#include "content/GeometryBounds.h"
#include "content/ParameterKeys.h"
#include "screen/Screen.h"
#include "screen/ScreenContainer.h"
#include "settings/ColorEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>

namespace {
const int minimumSide = GeometryBounds::minimumCanvasSide;
const int maximumSide = GeometryBounds::maximumCanvasSide;

QString percentText(double zoom)
{
    return QStringLiteral("%1 %").arg(qRound(zoom * 100.0));
}
}

ScreenSettings::ScreenSettings(QWidget *parent) : QWidget(parent)
{
    m_screen = nullptr;
    auto *layout = new QHBoxLayout(this);

    m_heightLabel = new QLabel(QStringLiteral("Height"), this);
    m_widthLabel = new QLabel(QStringLiteral("Width"), this);
    m_heightBox = new QSpinBox(this);
    m_widthBox = new QSpinBox(this);
    m_heightBox->setRange(minimumSide, maximumSide);
    m_widthBox->setRange(minimumSide, maximumSide);
    // A typed size applies when the typing ends (Enter, the focus leaving the box), so the
    // digits on the way never shrink the canvas; the arrows and the wheel apply at once.
    m_heightBox->setKeyboardTracking(false);
    m_widthBox->setKeyboardTracking(false);

    m_colorEdit = new ColorEdit(this);
    m_colorEdit->setValue(ParameterKeys::backgroundColor, QStringLiteral("#000000"));

    layout->addWidget(m_heightLabel);
    layout->addWidget(m_heightBox);
    layout->addWidget(m_widthLabel);
    layout->addWidget(m_widthBox);
    layout->addWidget(m_colorEdit);

    // Editable, so that it can show a zoom between the steps (after fitting) and take a
    // typed percentage.
    m_zoomLabel = new QLabel(QStringLiteral("Zoom"), this);
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setEditable(true);
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    const QList<int> steps = ScreenContainer::zoomSteps();
    for (int step : steps)
        m_zoomBox->addItem(percentText(step / 100.0), step / 100.0);
    showZoom(1.0);
    connect(m_zoomBox, qOverload<int>(&QComboBox::activated), this,
        [this](int index) { emit zoomChosen(m_zoomBox->itemData(index).toDouble()); });
    connect(m_zoomBox->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        QString text = m_zoomBox->currentText();
        text.remove(QLatin1Char('%'));
        bool ok = false;
        const double percent = text.trimmed().toDouble(&ok);
        if (ok && percent > 0)
            emit zoomChosen(percent / 100.0);
    });
    layout->addWidget(m_zoomLabel);
    layout->addWidget(m_zoomBox);
    // Keeps the controls together at the left.
    layout->addSpacerItem(new QSpacerItem(10, 50, QSizePolicy::Expanding, QSizePolicy::Fixed));
}

void ScreenSettings::showCanvas()
{
    // Showing the canvas's values is no edit of them: nothing is written back, even where a
    // box can only show a size brought into its range.
    const QSignalBlocker widthBlocker(m_widthBox);
    const QSignalBlocker heightBlocker(m_heightBox);
    m_widthBox->setValue(m_screen->width());
    m_heightBox->setValue(m_screen->height());
    m_colorEdit->setValue(ParameterKeys::backgroundColor, m_screen->backgroundColor());
}

void ScreenSettings::setScreen(Screen *screen)
{
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    if (!m_screen)
        return;
    showCanvas();
    // The row follows every change of the canvas, from whatever source (an undo, an open).
    connect(m_screen, &Screen::canvasChanged, this, &ScreenSettings::showCanvas);

    connect(m_widthBox, qOverload<int>(&QSpinBox::valueChanged), m_screen, &Screen::setWidgth);
    connect(m_heightBox, qOverload<int>(&QSpinBox::valueChanged), m_screen, &Screen::setHeight);
    connect(m_colorEdit, &ColorEdit::colorChanged, m_screen, &Screen::setBackgrounColor);
}

void ScreenSettings::showZoom(double zoom)
{
    const QSignalBlocker blocker(m_zoomBox);
    const int index = m_zoomBox->findData(zoom);
    if (index >= 0)
        m_zoomBox->setCurrentIndex(index);
    // Comes last because setCurrentIndex replaces the text. A zoom without an item, such as 0.37,
    // leaves the index alone and changes just the text, to "37 %".
    m_zoomBox->setEditText(percentText(zoom));
}
