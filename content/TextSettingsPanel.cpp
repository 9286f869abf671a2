/*
 * Fills a settings panel with the editors of one text item and arranges them in rows. Editors are
 * made first, children of the panel, and each is registered with a builder under the key of the
 * value it edits; only then are they put into an area section and a basic section. Toggles share
 * one helper for their icons, and the alignment toggles add a click handler that reads the item's
 * value back. A warning label follows the item's overflow signal for as long as both exist.
 */
#include "content/TextSettingsPanel.h"

#include "content/ContentSettingsPanel.h"
#include "content/ContentViewer.h"
#include "content/ParameterKeys.h"
#include "content/TextKeys.h"
#include "settings/EnumEdit.h"
#include "settings/FontColorEdit.h"
#include "settings/FontFamilyEdit.h"
#include "settings/IntEdit.h"
#include "settings/StyledCheckEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// Ends with a slash because image names are appended to it directly.
const char *const imagePrefix = ":/assets/style/textSettingsStyle/";

// Derives three icon paths from one image name, so each toggle needs all three files: "Bold" gives
// Bold_checked.png, Bold_unchecked.png and Bold_unchecked_hover.png under the prefix. The name may
// include subfolders, as in "align/h/HAlignC". The toggle has no key yet; the caller registers it.
StyledCheckEdit *newToggle(QWidget *panel, const char *images, const QString &toolTip)
{
    auto *toggle = new StyledCheckEdit(panel);
    toggle->setToolTip(toolTip);
    const QString base = QLatin1String(imagePrefix) + QLatin1String(images);
    toggle->setIcons(base + QStringLiteral("_checked.png"), base + QStringLiteral("_unchecked.png"),
        base + QStringLiteral("_unchecked_hover.png"));
    return toggle;
}

// The click handler outlives the builder, which is a local of the calling function, so it captures
// only the toggle and the item. The item is also the connection's context object: once it is
// destroyed, the handler no longer runs.
StyledCheckEdit *addAlignmentToggle(ContentSettingsPanel &builder, ContentViewer *text,
    QWidget *panel, const QString &key, const char *images, const QString &toolTip)
{
    StyledCheckEdit *toggle = newToggle(panel, images, toolTip);
    toggle->setValue(key, false);
    builder.addEditor(toggle, key);
    // A click on the alignment already in force changes nothing in the item and announces
    // nothing; the toggle then shows again what the item holds, so one toggle of each row is
    // always checked. This waits for the end of the click: a check box that is checked again
    // from within its own click loses its next click.
    QObject::connect(toggle->checkBox(), &QCheckBox::clicked, text, [toggle, text] {
        // Writing the value back must not make the toggle announce an edit of its own. With Left
        // in force, a click unchecks Left, the item still answers true for that key, and the
        // toggle is checked again.
        const QSignalBlocker blocker(toggle);
        toggle->setValue(toggle->getKey(), text->getValue(toggle->getKey()));
    });
    return toggle;
}

QSpacerItem *spacer(int width, QSizePolicy::Policy horizontal)
{
    // The width is exact with a Fixed policy and only a preferred size with Expanding, which takes
    // up the free space of the row. The layout it is added to owns it.
    return new QSpacerItem(width, 1, horizontal, QSizePolicy::Minimum);
}
}

void buildTextSettingsPanel(ContentViewer *text, QWidget *panel)
{
    // Checked before anything is created, so a null item or panel leaves no half-built page
    // behind.
    if (!text || !panel)
        return;
    ContentSettingsPanel builder(text, panel);

    auto *x = builder.addEditor(new IntEdit(panel), ParameterKeys::x, true);
    auto *y = builder.addEditor(new IntEdit(panel), ParameterKeys::y, true);
    auto *w = builder.addEditor(new IntEdit(panel), ParameterKeys::w, true);
    auto *h = builder.addEditor(new IntEdit(panel), ParameterKeys::h, true);

    auto *textType = new EnumEdit(panel);
    // The choices must be there before the value picks one of them.
    textType->setAvailableValues(text->getEnumsFor(TextKeys::field));
    builder.addEditor(textType, TextKeys::field);
    textType->setLabel(QStringLiteral("Type"));

    auto *font = builder.addEditor(new FontFamilyEdit(panel), TextKeys::font);
    auto *size = builder.addEditor(new IntEdit(panel), TextKeys::size, true);
    size->setLabel(QString());
    size->setFixedWidth(50);

    // A free function has no tr() of its own. The context "TextPanel" is part of the lookup: under
    // another name, existing translations are not found and the source text is shown.
    const auto tr = [](const char *text) { return QCoreApplication::translate("TextPanel", text); };
    auto *autoSize = builder.addEditor(newToggle(panel, "Auto",
                                           tr("Auto Size: a text that does not fit is drawn at "
                                              "the largest size that fits")),
        TextKeys::autoSize);
    auto *bold = builder.addEditor(newToggle(panel, "Bold", tr("Bold")), TextKeys::bold);
    auto *italic
        = builder.addEditor(newToggle(panel, "Italic", tr("Italic")), TextKeys::italic);
    auto *underlined = builder.addEditor(
        newToggle(panel, "Underline", tr("Underline")), TextKeys::underlined);
    auto *smooth = builder.addEditor(newToggle(panel, "Smooth",
                                         tr("Smooth Edges: glyph edges blend into the "
                                            "background. Off, every pixel of the text is fully "
                                            "on or off, as on an LED board")),
        TextKeys::smoothEdges);
    auto *color = builder.addEditor(new FontColorEdit(panel), TextKeys::color);
    color->setToolTip(tr("Text Color: choose the colour of the whole text"));

    auto *hCenter = addAlignmentToggle(builder, text, panel, TextKeys::alignHorizontalCenter, "align/h/HAlignC",
        tr("Center the Text Horizontally"));
    auto *hLeft = addAlignmentToggle(
        builder, text, panel, TextKeys::alignLeft, "align/h/HAlignL", tr("Align the Text Left"));
    auto *hRight = addAlignmentToggle(
        builder, text, panel, TextKeys::alignRight, "align/h/HAlignR", tr("Align the Text Right"));
    auto *vCenter = addAlignmentToggle(builder, text, panel, TextKeys::alignVerticalCenter, "align/v/VAlignC",
        tr("Center the Text Vertically"));
    auto *vTop = addAlignmentToggle(
        builder, text, panel, TextKeys::alignTop, "align/v/VAlignT", tr("Align the Text to the Top"));
    auto *vBottom = addAlignmentToggle(builder, text, panel, TextKeys::alignBottom, "align/v/VAlignB",
        tr("Align the Text to the Bottom"));

    builder.addAreaSection(x, y, w, h);

    QFrame *basic = builder.addBasicSection();
    auto *rows = new QVBoxLayout(basic);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(5);
    rows->addWidget(textType);

    auto *fontRow = new QHBoxLayout;
    // The stretches are equal, but the size editor is fixed at 50 pixels, so it takes no share of
    // any extra width.
    fontRow->addWidget(font, 3);
    fontRow->addWidget(size, 3);
    fontRow->addWidget(autoSize, 3);
    // The row has no parent until now; adding it moves its widgets from the panel to the basic
    // section's frame.
    rows->addLayout(fontRow);

    auto *styleRow = new QHBoxLayout;
    styleRow->setSpacing(2);
    styleRow->setContentsMargins(0, 0, 0, 0);
    styleRow->addSpacerItem(spacer(10, QSizePolicy::Fixed));
    styleRow->addWidget(bold);
    styleRow->addWidget(italic);
    styleRow->addWidget(underlined);
    styleRow->addWidget(smooth);
    styleRow->addWidget(color);
    // Absorbs the spare width, so the toggles stay packed at the left when the panel is widened.
    styleRow->addSpacerItem(spacer(10, QSizePolicy::Expanding));
    rows->addLayout(styleRow);

    // Left, centre, right, then top, centre, bottom, whatever order they were made in.
    auto *alignRow = new QHBoxLayout;
    alignRow->setSpacing(2);
    alignRow->setContentsMargins(0, 0, 0, 0);
    alignRow->addSpacerItem(spacer(10, QSizePolicy::Fixed));
    alignRow->addWidget(hLeft);
    alignRow->addWidget(hCenter);
    alignRow->addWidget(hRight);
    // A gap between the horizontal and the vertical group.
    alignRow->addSpacerItem(spacer(4, QSizePolicy::Fixed));
    alignRow->addWidget(vTop);
    alignRow->addWidget(vCenter);
    alignRow->addWidget(vBottom);
    alignRow->addSpacerItem(spacer(10, QSizePolicy::Expanding));
    rows->addLayout(alignRow);

    // Says so while the text is cut at the item's edges.
    auto *overflow = new QLabel(tr("Text does not fit"), basic);
    overflow->setObjectName(QStringLiteral("textOverflow"));
    overflow->setStyleSheet(QStringLiteral("color: #ff4040;"));
    // The signal tells only of later changes, so the present state is set here first. While
    // hidden, the label takes no room in the layout.
    overflow->setVisible(text->isOverflowing());
    QObject::connect(text, &ContentViewer::overflowChanged, overflow, &QLabel::setVisible);
    rows->addWidget(overflow);

    // Comes last, when all editors are registered and laid out.
    builder.finish();
}
