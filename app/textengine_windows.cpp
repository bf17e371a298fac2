#include "app/textengine.h"

#include <QByteArray>
#include <QtGlobal>

void chooseTextEngine()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=gdi"));
}
