#pragma once

#include <QTextEdit>

// The rich-text editor that draws a text item and becomes its in-place editor on double-click.
class CustomTextEditor final : public QTextEdit
{
    Q_OBJECT
public:
    explicit CustomTextEditor(QWidget *parent = nullptr) : QTextEdit(parent) { }
};
