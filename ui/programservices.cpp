#include "ui/programservices.h"

#include <QCoreApplication>

ProgramServices::ProgramServices()
    : services_{state_, prompts_, viewer_, random_, [] { QCoreApplication::quit(); }}
{
}
