#include "app/BoardPreview.h"

#include "app/BoardPreviewView.h"
#include "app/CanvasFrame.h"
#include "app/FilledLayout.h"
#include "app/LayoutFields.h"
#include "content/ContentViewer.h"
#include "items/ScreenItem.h"
#include "screen/Screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {
const int largestScale = 16;
// The place of the listed item in the canvas's stacking order.
const int itemPlaceRole = Qt::UserRole;
}

BoardPreview::BoardPreview(Screen *screen, QWidget *parent) : QWidget(parent), m_screen(screen)
{
    m_followTimer.setSingleShot(true);
    m_followTimer.setInterval(followDelay);
    connect(&m_followTimer, &QTimer::timeout, this, &BoardPreview::copyLayout);
    // Every change of the layout is a step of the canvas's history (undoing and redoing
    // move through it), or a document replaces the layout (Open, New).
    connect(m_screen->undoStack(), &QUndoStack::indexChanged, this, &BoardPreview::layoutChanged);
    connect(m_screen, &Screen::documentLoaded, this, &BoardPreview::layoutChanged);
    // A text typed in place is recorded when the edit ends; the copy follows each keystroke.
    connect(m_screen, &Screen::selectionChanged, this, &BoardPreview::followSelectedText);

    m_scaleBox = new QComboBox(this);
    m_scaleBox->setAccessibleName(tr("Scale"));
    m_scaleBox->addItem(tr("Fit"), 0);
    for (int scale = 1; scale <= largestScale; ++scale)
        m_scaleBox->addItem(tr("%1×").arg(scale), scale);
    connect(m_scaleBox, QOverload<int>::of(&QComboBox::activated), this,
        [this](int index) { setScale(m_scaleBox->itemData(index).toInt()); });
    m_roundLedsBox = new QCheckBox(tr("Round LEDs"), this);
    connect(m_roundLedsBox, &QCheckBox::toggled, this, &BoardPreview::setRoundLeds);
    auto *widest = new QPushButton(tr("Widest values"), this);
    widest->setToolTip(tr("Fills every field with the widest value it can take"));
    connect(widest, &QPushButton::clicked, this, &BoardPreview::fillWidestValues);
    auto *clear = new QPushButton(tr("Clear values"), this);
    clear->setToolTip(tr("Shows every field with its text from the layout"));
    connect(clear, &QPushButton::clicked, this, &BoardPreview::clearValues);

    m_view = new BoardPreviewView;
    m_viewArea = new QScrollArea(this);
    m_viewArea->setWidget(m_view);
    m_viewArea->setAlignment(Qt::AlignCenter);
    m_viewArea->setMinimumHeight(140);

    m_boxesPanel = new QWidget(this);
    m_boxesLayout = new QGridLayout(m_boxesPanel);
    m_boxesLayout->setContentsMargins(0, 0, 0, 0);
    m_overflowLabel = new QLabel(tr("Text that does not fit:"), this);
    m_overflowList = new QListWidget(this);
    m_overflowList->setAccessibleName(m_overflowLabel->text());
    m_overflowList->setMaximumHeight(90);
    connect(m_overflowList, &QListWidget::itemClicked, this, &BoardPreview::selectListedItem);
    m_overflowLabel->hide();
    m_overflowList->hide();

    auto *controls = new QHBoxLayout;
    controls->addWidget(m_scaleBox);
    controls->addWidget(m_roundLedsBox);
    controls->addStretch();
    controls->addWidget(widest);
    controls->addWidget(clear);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(m_viewArea, 1);
    layout->addWidget(m_boxesPanel);
    layout->addWidget(m_overflowLabel);
    layout->addWidget(m_overflowList);
}

BoardPreview::~BoardPreview() = default;

const QImage &BoardPreview::picture() const
{
    return m_view->picture();
}

QString BoardPreview::widestValue(const QString &field)
{
    // Each field's widest value as a scoreboard shows it; a player's field names the team
    // and the player first ("H Player #3 Fouls").
    static const QList<QPair<QString, QString>> byEnd = {
        { QStringLiteral("Game Clock"), QStringLiteral("88:88") },
        { QStringLiteral("Period"), QStringLiteral("8") },
        { QStringLiteral("Shot Timer"), QStringLiteral("88") },
        { QStringLiteral("Team Name"), QStringLiteral("WWWWWWWW") },
        { QStringLiteral("Score"), QStringLiteral("188") },
        { QStringLiteral("Team Fouls"), QStringLiteral("88") },
        { QStringLiteral("TOL"), QStringLiteral("8") },
        { QStringLiteral("Home Possession"), QStringLiteral("<") },
        { QStringLiteral("Visitor Possession"), QStringLiteral(">") },
        { QStringLiteral("Double Bonus"), QStringLiteral("BONUS+") },
        { QStringLiteral("Bonus"), QStringLiteral("BONUS") },
        { QStringLiteral("Time Out Spot"), QStringLiteral("TIME OUT") },
        { QStringLiteral("No."), QStringLiteral("88") },
        { QStringLiteral("Fouls"), QStringLiteral("8") },
        { QStringLiteral("Points"), QStringLiteral("88") },
    };
    for (const auto &entry : byEnd) {
        if (field == entry.first || field.endsWith(QLatin1Char(' ') + entry.first))
            return entry.second;
    }
    return {};
}

void BoardPreview::setScale(int scale)
{
    m_scale = qBound(0, scale, largestScale);
    m_scaleBox->setCurrentIndex(m_scaleBox->findData(m_scale));
    applyScale();
}

void BoardPreview::setRoundLeds(bool round)
{
    m_roundLedsBox->setChecked(round);
    m_view->setRoundLeds(round);
}

void BoardPreview::fillWidestValues()
{
    for (const QString &field : qAsConst(m_fields)) {
        const QString widest = widestValue(field);
        if (widest.isEmpty())
            continue;
        m_boxes.value(field)->setText(widest);
        valueTyped(field, widest);
    }
}

void BoardPreview::clearValues()
{
    m_values.clear();
    for (QLineEdit *box : qAsConst(m_boxes))
        box->clear();
    // The copy is made again without the values.
    m_layout.reset();
    m_frame.reset();
    canvasChanged();
}

void BoardPreview::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followSelectedText();
    // Not at once: the boxes may change, and Qt is showing this widget's children.
    if (m_stale)
        m_followTimer.start();
}

void BoardPreview::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden preview follows no typing. Shown again, the copy starts from the item's
    // record and follows the next keystroke.
    disconnect(m_typingConnection);
    if (m_typingItem) {
        m_typingItem = nullptr;
        m_onlyTyped = false;
        m_stale = true;
    }
}

void BoardPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyScale();
}

void BoardPreview::canvasChanged()
{
    m_onlyTyped = false;
    fallBehind();
}

void BoardPreview::fallBehind()
{
    // A preview nobody sees costs nothing: it catches up when it is shown.
    m_stale = true;
    if (isVisible())
        m_followTimer.start();
}

void BoardPreview::layoutChanged()
{
    m_typingItem = nullptr;
    canvasChanged();
}

void BoardPreview::copyLayout()
{
    m_followTimer.stop();
    m_stale = false;
    const bool onlyTyped = m_onlyTyped;
    m_onlyTyped = false;
    if (onlyTyped && m_layout && copyTypedText())
        return;
    const QJsonObject document = withTextTyped(m_screen->toJson());
    QList<ScreenItem *> changed;
    bool whole = true;
    if (!m_layout) {
        m_layout = std::make_unique<FilledLayout>();
        // A still picture of the board, as the renderer writes one: a part painted again
        // later shows the same frame of an animation as the rest.
        m_layout->holdFirstFrames();
        m_frame = std::make_unique<CanvasFrame>(m_layout->screen());
        m_layout->load(document);
    } else {
        const FilledLayout::Change change = m_layout->follow(document, &changed);
        if (change == FilledLayout::Change::None)
            return;
        whole = change == FilledLayout::Change::Whole;
    }
    // A field that came with the change gets its value; the others keep theirs.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (!it.value().isEmpty())
            m_layout->fill(it.key(), it.value(), &changed);
    }
    updateBoxes();
    if (whole)
        m_frame->paintAll();
    else
        m_frame->repaintAfterStackChange(changed);
    showPicture();
}

int BoardPreview::typingPlace() const
{
    if (!m_typingItem || !m_typingItem->content())
        return -1;
    return m_screen->allItems().indexOf(m_typingItem.data());
}

QJsonValue BoardPreview::textTypedSoFar() const
{
    return QJsonValue::fromVariant(m_typingItem->content()->valueInPlace(m_typedKey));
}

bool BoardPreview::copyTypedText()
{
    const int place = typingPlace();
    if (place < 0)
        return false;
    QList<ScreenItem *> changed;
    if (!m_layout->followValue(place, m_typedKey, textTypedSoFar(), &changed))
        return false;
    if (changed.isEmpty())
        return true;
    m_frame->repaint(changed);
    showPicture();
    return true;
}

QJsonObject BoardPreview::withTextTyped(QJsonObject document) const
{
    const int place = typingPlace();
    if (place < 0)
        return document;
    QJsonArray items = document.value(QStringLiteral("items")).toArray();
    if (place >= items.size())
        return document;
    QJsonObject record = items.at(place).toObject();
    // Asked once the keystrokes have come to rest, not at each of them.
    record.insert(m_typedKey, textTypedSoFar());
    items.replace(place, record);
    document.insert(QStringLiteral("items"), items);
    return document;
}

void BoardPreview::followSelectedText()
{
    disconnect(m_typingConnection);
    const QList<ScreenItem *> selected = m_screen->selectedItems();
    // An edit in place ends before the selection moves on; one left without typing records
    // nothing, and the copy goes back to the item's record.
    if (m_typingItem && !selected.contains(m_typingItem)) {
        m_typingItem = nullptr;
        canvasChanged();
    }
    ScreenItem *item = selected.isEmpty() ? nullptr : selected.last();
    if (!item || !item->content() || !isVisible())
        return;
    m_typingConnection = connect(item->content(), &ContentViewer::changingInPlace, this,
        [this, item](const QString &key) { textTyped(item, key); });
}

void BoardPreview::textTyped(ScreenItem *item, const QString &key)
{
    // While nothing but this text changed since the copy last followed, the copy takes the
    // typed text into that one item.
    const bool onlyThis = m_layout && (!m_stale || m_onlyTyped)
        && (!m_typingItem || m_typingItem == item);
    m_typingItem = item;
    m_typedKey = key;
    m_onlyTyped = onlyThis;
    fallBehind();
}

void BoardPreview::valueTyped(const QString &field, const QString &value)
{
    const QString before = m_values.value(field);
    m_values.insert(field, value);
    if (!m_layout || value == before)
        return;
    if (value.isEmpty()) {
        // The field shows its text from the layout again.
        m_layout.reset();
        m_frame.reset();
        copyLayout();
        return;
    }
    QList<ScreenItem *> changed;
    m_layout->fill(field, value, &changed);
    m_frame->repaint(changed);
    showPicture();
}

void BoardPreview::showPicture()
{
    m_view->updatePicture(m_frame->picture(), m_frame->painted());
    applyScale();
    updateOverflowList();
    emit pictureChanged();
}

void BoardPreview::updateBoxes()
{
    const LayoutFields &fields = m_layout->fields();
    const QStringList names = fields.names();
    if (names != m_fields) {
        // The boxes go once control is back in the event loop: one of them may be the
        // sender of what brought us here.
        for (QWidget *old :
            m_boxesPanel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            old->hide();
            old->deleteLater();
        }
        m_boxes.clear();
        m_fields = names;
        // Two fields a row, each with its label: a board has a home and a visitor side.
        int place = 0;
        for (const QString &field : names) {
            auto *box = new QLineEdit(m_values.value(field), m_boxesPanel);
            box->setAccessibleName(field);
            box->setPlaceholderText(tr("as designed"));
            connect(box, &QLineEdit::textEdited, this,
                [this, field](const QString &value) { valueTyped(field, value); });
            auto *label = new QLabel(field, m_boxesPanel);
            label->setBuddy(box);
            m_boxesLayout->addWidget(label, place / 2, place % 2 * 2);
            m_boxesLayout->addWidget(box, place / 2, place % 2 * 2 + 1);
            ++place;
            m_boxes.insert(field, box);
        }
    }
    // The tooltips name the items, which may have been renamed.
    for (const QString &field : names) {
        QStringList items;
        for (ScreenItem *item : fields.itemsOf(field))
            items << item->getMyName();
        m_boxes.value(field)->setToolTip(items.join(QLatin1String(", ")));
    }
}

QStringList BoardPreview::overflowingItems() const
{
    QStringList names;
    for (int row = 0; row < m_overflowList->count(); ++row)
        names << m_overflowList->item(row)->text();
    return names;
}

void BoardPreview::updateOverflowList()
{
    m_overflowList->clear();
    // The copy's items stand in the canvas's stacking order, as the canvas's own.
    const QList<ScreenItem *> &items = m_layout->screen()->allItems();
    for (int place = 0; place < items.size(); ++place) {
        if (!items.at(place)->content()->isOverflowing())
            continue;
        auto *entry = new QListWidgetItem(items.at(place)->getMyName(), m_overflowList);
        entry->setData(itemPlaceRole, place);
    }
    const bool any = m_overflowList->count() > 0;
    m_overflowLabel->setVisible(any);
    m_overflowList->setVisible(any);
}

void BoardPreview::selectListedItem(QListWidgetItem *entry)
{
    const int place = entry->data(itemPlaceRole).toInt();
    const QList<ScreenItem *> &items = m_screen->allItems();
    if (place >= 0 && place < items.size())
        m_screen->selectOnly(items.at(place));
}

void BoardPreview::applyScale()
{
    int scale = m_scale;
    const QSize board = m_view->picture().size();
    if (scale == 0 && !board.isEmpty()) {
        // The largest whole factor at which the whole board is in view.
        const QSize room = m_viewArea->viewport()->size();
        scale = qBound(
            1, qMin(room.width() / board.width(), room.height() / board.height()), largestScale);
    }
    m_view->setScale(qMax(1, scale));
}
