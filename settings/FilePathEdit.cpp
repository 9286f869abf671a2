/*
 * Edits a file path, either typed into the line edit or chosen in a file dialog. The line edit's
 * text is the value itself, and both ways end there, so its textChanged signal is the one source
 * of valueEdited. Values set from code take the same path and are reported too.
 */
#include "settings/FilePathEdit.h"
#include "settings/DesignerLog.h"

#include <QDebug>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

FilePathEdit::FilePathEdit(QWidget *parent) : VariableEdit(parent)
{
    m_label = new QLabel(this);
    m_lineEdit = new QLineEdit(this);
    m_button = new QPushButton(QStringLiteral("..."), this);
    m_button->setToolTip(tr("Choose the file"));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_label, 0, Qt::AlignCenter);
    layout->addWidget(m_lineEdit);
    layout->addWidget(m_button);

    connect(m_lineEdit, &QLineEdit::textChanged, this, &FilePathEdit::valueChanged);
    connect(m_button, &QPushButton::clicked, this, &FilePathEdit::selectFileButtonClicked);
}

void FilePathEdit::setValue(QString key, QVariant value)
{
    // The label is set first: a changed text emits valueEdited at once, with the key read back
    // from the label.
    m_label->setText(key);
    m_lineEdit->setText(value.toString());
}

QString FilePathEdit::getKey()
{
    return m_label->text();
}

QVariant FilePathEdit::getValue()
{
    return m_lineEdit->text();
}

void FilePathEdit::valueChanged(QString value)
{
    qCDebug(lcDesigner) << "void FilePathEdit::valueChanged(int value)";
    emit valueEdited(m_label->text(), value);
}

void FilePathEdit::selectFileButtonClicked(bool)
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select any file..."), QString(), QString());
    // A cancelled dialog gives no path: the picture stays as it was.
    if (!path.isEmpty())
        m_lineEdit->setText(path);
}
