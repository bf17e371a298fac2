#include "blank/prompts.h"

void reportError(Prompts& prompts, const QString& errorDescription)
{
    prompts.message(errorDescription, QStringLiteral("Error"), Prompts::Icon::Information);
}
