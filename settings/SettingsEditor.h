#pragma once

#include <QScrollArea>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class ScreenItem;

// Property panel of the main window: the active item's name and the settings panel its content
// builds.
class SettingsEditor final : public QScrollArea
{
    Q_OBJECT
public:
    explicit SettingsEditor(QWidget *parent = nullptr);

    ScreenItem *activeItem() const { return m_activeItem; }
    QWidget *panel() const { return m_panel; }
    QLineEdit *nameEdit() const { return m_nameEdit; }

public slots:
    void setActiveItem(ScreenItem *item);
    void itemDeleted(QObject *sndr);

private slots:
    // The shown item was renamed, by the field or otherwise (an undo).
    void showName(const QString &name);

private:
    ScreenItem *m_activeItem = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QWidget *m_contentWidget = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QHBoxLayout *m_nameRow = nullptr;
};
