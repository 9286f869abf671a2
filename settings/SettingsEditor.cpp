#include "settings/SettingsEditor.h"

#include "items/ScreenItem.h"
#include "settings/ReadingOrder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

SettingsEditor::SettingsEditor(QWidget *parent) : QScrollArea(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(true);

    m_contentWidget = new QWidget;
    setWidget(m_contentWidget);
    m_contentWidget->setObjectName(QStringLiteral("SettingsEditor"));

    m_mainLayout = new QVBoxLayout;
    m_nameEdit = new QLineEdit(m_contentWidget);
    m_nameLabel = new QLabel(QStringLiteral("Name"), m_contentWidget);
    m_panel = new QWidget(m_contentWidget);

    m_nameRow = new QHBoxLayout;
    m_nameRow->setSpacing(10);
    m_nameRow->addWidget(m_nameLabel);
    m_nameRow->addWidget(m_nameEdit);
    m_mainLayout->addLayout(m_nameRow);
    m_mainLayout->addWidget(m_panel);
    m_contentWidget->setLayout(m_mainLayout);

    m_nameEdit->hide();
    m_nameLabel->hide();

    setStyleSheet(QStringLiteral("background-color:#454545;"));
    setFixedWidth(320);
}

void SettingsEditor::setActiveItem(ScreenItem *item)
{
    if (item == m_activeItem)
        return;

    // At once, not deferred: the old editors must leave their content's list before the
    // new panel fills it.
    delete m_panel;
    m_panel = nullptr;
    // Only the shown item's end clears the panel.
    if (m_activeItem)
        disconnect(m_activeItem, nullptr, this, nullptr);

    if (!item) {
        disconnect(m_nameEdit, &QLineEdit::textChanged, nullptr, nullptr);
        m_activeItem = nullptr;
        m_nameEdit->hide();
        m_nameLabel->hide();
        return;
    }

    m_panel = new QWidget(m_contentWidget);
    m_mainLayout->addWidget(m_panel);
    m_activeItem = item;

    // Filling in the field must not rename the item; every later keystroke does.
    disconnect(m_nameEdit, &QLineEdit::textChanged, nullptr, nullptr);
    m_nameEdit->show();
    m_nameEdit->setText(item->getMyName());
    connect(m_nameEdit, &QLineEdit::textChanged, item, &ScreenItem::rename);
    m_nameLabel->show();

    item->fillSettingsPanel(m_panel);
    // Tab goes from the name on through the panel as it reads, whatever order its editors
    // were made in.
    ReadingOrder::chainTabOrder(m_nameEdit, m_panel);
    connect(item, &QObject::destroyed, this, &SettingsEditor::itemDeleted);
    connect(item, &ScreenItem::nameChanged, this, &SettingsEditor::showName);
}

void SettingsEditor::showName(const QString &name)
{
    // The name the field shows already (the one being typed) stays as it is, with the
    // field's own undo history.
    if (m_nameEdit->text() == name)
        return;
    const QSignalBlocker blocker(m_nameEdit);
    m_nameEdit->setText(name);
}

void SettingsEditor::itemDeleted(QObject *)
{
    // The item is half destroyed: nothing may reach it any more.
    disconnect(m_nameEdit, &QLineEdit::textChanged, nullptr, nullptr);
    delete m_panel;
    m_panel = nullptr;
    m_activeItem = nullptr;
    m_nameEdit->hide();
    m_nameLabel->hide();
}
