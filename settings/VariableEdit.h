#pragma once

#include "settings/ParameterKinds.h"

#include <QVariant>
#include <QWidget>

// Base of every value editor: shows one parameter of one content, reports the user's
// edits with valueEdited and asks the content for bounds with getMin and getMax.
class VariableEdit : public QWidget
{
    Q_OBJECT
public:
    explicit VariableEdit(QWidget *parent = nullptr) : QWidget(parent) { }

    virtual void setValue(QString key, QVariant value) = 0;
    virtual QString getKey() = 0;
    virtual QVariant getValue() = 0;
    virtual ParameterKinds::ValueType getValueType() = 0;

signals:
    void valueEdited(QString key, QVariant value);
    QVariant getMin(QString key);
    QVariant getMax(QString key);
};
