#include "blank/prompts.h"

#include "blank/module1.h"

#include <QDir>

void reportError(Prompts& prompts, const QString& errorDescription)
{
    prompts.message(errorDescription, QStringLiteral("Error"), Prompts::Icon::Information);
}

void reportError(Prompts& prompts, const QString& failure, const QString& path,
                 const QString& errorDescription)
{
    reportError(prompts, failure + QDir::toNativeSeparators(path) + CrLf + errorDescription);
}
