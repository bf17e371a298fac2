#include "pictures/imagetype.h"

#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

const QString SvgNamespace = u"http://www.w3.org/2000/svg"_s;

bool isWebp(const QByteArray& content)
{
    return content.size() >= 12 && content.startsWith("RIFF") && content.mid(8, 4) == "WEBP";
}

// An SVG is XML whose first element is <svg> in the SVG namespace; the XML
// declaration, comments and a doctype may come before it.
bool isSvg(const QByteArray& content)
{
    QXmlStreamReader reader(content);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            return reader.name() == u"svg" && reader.namespaceUri() == SvgNamespace;
    }
    return false;
}

} // namespace

QString pictureMediaType(const QByteArray& content)
{
    if (content.startsWith("\x89PNG\r\n\x1a\n"))
        return u"image/png"_s;
    if (content.startsWith("\xff\xd8\xff"))
        return u"image/jpeg"_s;
    if (content.startsWith("GIF87a") || content.startsWith("GIF89a"))
        return u"image/gif"_s;
    if (isWebp(content))
        return u"image/webp"_s;
    if (isSvg(content))
        return u"image/svg+xml"_s;
    return {};
}
