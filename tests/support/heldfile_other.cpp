#include "support/heldfile.h"

HeldFile::HeldFile(const QString& /*path*/)
    : unavailable(QStringLiteral("this system has no open file that keeps readers out"))
{
}

HeldFile::~HeldFile() = default;
