#pragma once

#include <QLoggingCategory>

// The category of every debug line the program writes ("led.designer"); switch it off with
// QT_LOGGING_RULES="led.designer.debug=false".
Q_DECLARE_LOGGING_CATEGORY(lcDesigner)
