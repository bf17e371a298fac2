#include "lms/zipwriter.h"

#include <memory>
#include <zip.h>

namespace {

struct FreeSource {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct DiscardArchive {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Source = std::unique_ptr<zip_source_t, FreeSource>;
using Archive = std::unique_ptr<zip_t, DiscardArchive>;

// A zip_error_t of one's own, released with its text.
class ErrorRecord {
public:
    ErrorRecord() { zip_error_init(&error_); }
    ~ErrorRecord() { zip_error_fini(&error_); }
    ErrorRecord(const ErrorRecord&) = delete;
    ErrorRecord& operator=(const ErrorRecord&) = delete;
    zip_error_t* get() { return &error_; }

private:
    zip_error_t error_{};
};

QString described(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString archiveError(zip_t* archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// The entry's bytes are read only when the archive is closed, so they must
// outlive that.
bool addDeflated(zip_t* archive, const ZipEntry& entry)
{
    zip_source_t* data = zip_source_buffer(archive, entry.bytes.constData(),
                                           static_cast<zip_uint64_t>(entry.bytes.size()), 0);
    if (!data)
        return false;
    const zip_int64_t index = zip_file_add(archive, entry.name.constData(), data, 0);
    if (index < 0) {
        zip_source_free(data);
        return false;
    }
    // zlib's default level: a page comes out within 1 % of the best level's
    // size in four fifths of its time (libzip would take the best).
    constexpr zip_uint32_t Level = 6;
    return zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                    Level) == 0;
}

ZipArchive contents(zip_source_t* buffer)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) < 0 || zip_source_open(buffer) < 0)
        return {{}, described(zip_source_error(buffer))};
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), stat.size);
    ZipArchive result{bytes, {}};
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        result = {{}, described(zip_source_error(buffer))};
    zip_source_close(buffer);
    return result;
}

} // namespace

ZipArchive deflatedZip(const QList<ZipEntry>& entries)
{
    ErrorRecord error;
    const Source buffer(zip_source_buffer_create(nullptr, 0, 0, error.get()));
    if (!buffer)
        return {{}, described(error.get())};
    Archive archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, error.get()));
    if (!archive)
        return {{}, described(error.get())};
    // The archive takes the buffer over and would free it when closed; the
    // finished bytes are read from it after that.
    zip_source_keep(buffer.get());
    for (const ZipEntry& entry : entries) {
        if (!addDeflated(archive.get(), entry))
            return {{}, archiveError(archive.get())};
    }
    // zip_close frees the archive when it succeeds and only then.
    zip_t* const closing = archive.release();
    if (zip_close(closing) < 0) {
        const QString failure = archiveError(closing);
        zip_discard(closing);
        return {{}, failure};
    }
    return contents(buffer.get());
}
