/*
 * Defines the logging category that the editors' debug lines go to.
 */
#include "settings/DesignerLog.h"

Q_LOGGING_CATEGORY(lcDesigner, "led.designer")
