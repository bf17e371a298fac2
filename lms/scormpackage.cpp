#include "lms/scormpackage.h"

#include "lms/scormmanifest.h"

#include <QCryptographicHash>

QString packageIdentifier(const QByteArray& page)
{
    const QByteArray digest = QCryptographicHash::hash(page, QCryptographicHash::Sha256);
    return QStringLiteral("vopronik-") + QString::fromLatin1(digest.left(8).toHex());
}

ZipArchive scormPackage(const QString& title, const QByteArray& page)
{
    const QByteArray manifest =
        scormManifest({packageIdentifier(page), title, QString(PackagedPageName)});
    if (manifest.isEmpty())
        return {{}, QStringLiteral("Не удалось составить описание пакета (imsmanifest.xml)")};
    return deflatedZip({{QByteArrayLiteral("imsmanifest.xml"), manifest},
                        {QByteArray(PackagedPageName.data(), PackagedPageName.size()), page}});
}
