#include "page/pageidentity.h"

#include <QCryptographicHash>

namespace {

constexpr qsizetype IdentityDigits = 8;

void addPiece(QCryptographicHash& hash, QStringView piece)
{
    hash.addData(piece.toUtf8());
    hash.addData("\n");
}

} // namespace

QString pageIdentity(QStringView title, std::span<const ShownQuestion> questions)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    addPiece(hash, title);
    addPiece(hash, QString::number(questions.size()));
    for (const ShownQuestion& question : questions) {
        addPiece(hash, question.text);
        for (const QString& answer : question.answers)
            addPiece(hash, answer);
    }
    return QString::fromLatin1(hash.result().toHex().first(IdentityDigits));
}
