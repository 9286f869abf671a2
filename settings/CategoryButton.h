#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// Header row of a collapsible section in a settings panel; a click folds or unfolds it.
class CategoryButton final : public QWidget
{
    Q_OBJECT
public:
    CategoryButton(QString title, QTreeWidget *tree, QTreeWidgetItem *item);

public slots:
    void ButtonPressed();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateArrow();

    QLabel *m_textLabel = nullptr;
    QLabel *m_arrowLabel = nullptr;
    QTreeWidgetItem *m_item = nullptr;
};
