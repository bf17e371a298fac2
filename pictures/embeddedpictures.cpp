#include "pictures/embeddedpictures.h"

#include "pictures/imageelements.h"
#include "pictures/picturedata.h"
#include "pictures/picturepath.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// What a src becomes: the data: URI to write in its place, or why none.
struct Taken {
    QString uri;
    QString refusal;
};

QString failureText(const PictureData& data)
{
    switch (data.failure) {
    case PictureData::Failure::NotPicture:
        return u"не картинка PNG, JPEG, GIF, WebP или SVG"_s;
    case PictureData::Failure::TooLarge:
        return u"файл больше 2 МБ"_s;
    case PictureData::Failure::Unreadable:
        return u"файл не читается: "_s + data.error;
    case PictureData::Failure::None:
        break;
    }
    return {};
}

// Reads each picture once however many items name it.
class PictureReader {
public:
    explicit PictureReader(QString folder)
        : folder_(std::move(folder))
    {
    }

    // Nothing at all for a src that names no local file.
    std::optional<Taken> take(const QString& url)
    {
        const PictureLocation location = locatePicture(folder_, url);
        switch (location.kind) {
        case PictureLocation::Kind::NotLocal:
            return std::nullopt;
        case PictureLocation::Kind::Outside:
            return Taken{{}, u"файл вне папки заготовки"_s};
        case PictureLocation::Kind::Missing:
            return Taken{{}, u"нет такого файла"_s};
        case PictureLocation::Kind::File:
            break;
        }
        auto known = read_.constFind(location.filePath);
        if (known == read_.cend()) {
            const PictureData data = pictureData(location.filePath, MaxPictureBytes);
            known = read_.insert(location.filePath, Taken{data.uri, failureText(data)});
        }
        return *known;
    }

private:
    QString folder_;
    QHash<QString, Taken> read_;
};

class PictureTaker {
public:
    explicit PictureTaker(const QString& folder)
        : reader_(folder)
    {
    }

    QString itemWithPictures(const QString& item, int question)
    {
        QString written;
        qsizetype copied = 0;
        for (const ImageSource& src : imageSources(item)) {
            const std::optional<Taken> taken = reader_.take(src.url);
            if (!taken)
                continue;
            if (!taken->refusal.isEmpty()) {
                refuse(question, src.url, taken->refusal);
                continue;
            }
            written += QStringView(item).sliced(copied, src.start - copied);
            written += src.quoted ? taken->uri : u'"' + taken->uri + u'"';
            copied = src.start + src.length;
        }
        if (copied == 0)
            return item;
        return written + item.sliced(copied);
    }

    QList<RefusedPicture> refused() const { return refused_; }

private:
    void refuse(int question, const QString& file, const QString& reason)
    {
        const QString key = QString::number(question) + u'\n' + file;
        if (reported_.contains(key))
            return;
        reported_.insert(key);
        refused_.append({question, file, reason});
    }

    PictureReader reader_;
    QSet<QString> reported_;
    QList<RefusedPicture> refused_;
};

} // namespace

PagePictures takePictures(const Module1& state)
{
    PagePictures pictures{state.Items, {}};
    PictureTaker taker(state.WorkFolder);
    const int questionCount = qMin<int>(state.QuestionCount, Module1::MaxQuestions);
    for (int q = 0; q < questionCount; ++q) {
        for (int slot = 4 * q + 1; slot <= 4 * q + 4; ++slot)
            pictures.items[slot] = taker.itemWithPictures(state.Items[slot], q + 1);
    }
    pictures.refused = taker.refused();
    return pictures;
}

QString refusedPicturesText(const QList<RefusedPicture>& refused)
{
    if (refused.isEmpty())
        return {};
    QStringList lines{u"Картинки не вложены в страницу:"_s};
    for (const RefusedPicture& picture : refused) {
        lines.append(u"Вопрос "_s + QString::number(picture.question) + u": "_s + picture.file +
                     u": "_s + picture.reason);
    }
    return lines.join(CrLf);
}
