#include "lms/scormmanifest.h"

#include <QXmlStreamWriter>

namespace {

const QString ContentPackaging = QStringLiteral("http://www.imsproject.org/xsd/imscp_rootv1p1p2");
const QString Adl = QStringLiteral("http://www.adlnet.org/xsd/adlcp_rootv1p2");
const QString Instance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString SchemaLocations =
    QStringLiteral("http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd "
                   "http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd "
                   "http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd");

const QString OrganizationId = QStringLiteral("ORGANIZATION");
const QString ItemId = QStringLiteral("ITEM");
const QString ResourceId = QStringLiteral("RESOURCE");

bool isUnpairedSurrogate(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate())
        return i + 1 == text.size() || !text[i + 1].isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text[i - 1].isHighSurrogate();
    return false;
}

void writeElement(QXmlStreamWriter& xml, const QString& name, const QString& text)
{
    xml.writeTextElement(ContentPackaging, name, text);
}

// In a CDATA section, so that a platform whose parser drops every piece of
// text that is only white space keeps the spaces around '&' and its like;
// the writer splits a "]]>" in the title across two sections.
void writeTitle(QXmlStreamWriter& xml, const QString& title)
{
    xml.writeStartElement(ContentPackaging, QStringLiteral("title"));
    xml.writeCDATA(title);
    xml.writeEndElement();
}

void writeOrganizations(QXmlStreamWriter& xml, const QString& title)
{
    xml.writeStartElement(ContentPackaging, QStringLiteral("organizations"));
    xml.writeAttribute(QStringLiteral("default"), OrganizationId);
    xml.writeStartElement(ContentPackaging, QStringLiteral("organization"));
    xml.writeAttribute(QStringLiteral("identifier"), OrganizationId);
    writeTitle(xml, title);
    xml.writeStartElement(ContentPackaging, QStringLiteral("item"));
    xml.writeAttribute(QStringLiteral("identifier"), ItemId);
    xml.writeAttribute(QStringLiteral("identifierref"), ResourceId);
    xml.writeAttribute(QStringLiteral("isvisible"), QStringLiteral("true"));
    writeTitle(xml, title);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeResources(QXmlStreamWriter& xml, const QString& pageName)
{
    xml.writeStartElement(ContentPackaging, QStringLiteral("resources"));
    xml.writeStartElement(ContentPackaging, QStringLiteral("resource"));
    xml.writeAttribute(QStringLiteral("identifier"), ResourceId);
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("webcontent"));
    xml.writeAttribute(Adl, QStringLiteral("scormtype"), QStringLiteral("sco"));
    xml.writeAttribute(QStringLiteral("href"), pageName);
    xml.writeEmptyElement(ContentPackaging, QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("href"), pageName);
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

QString manifestTitle(const QString& title)
{
    QString result = title;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t c = result[i].unicode();
        if (c < u' ')
            result[i] = u' ';
        else if (c == 0xFFFE || c == 0xFFFF || isUnpairedSurrogate(title, i))
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

QByteArray scormManifest(const ManifestContent& content)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(ContentPackaging);
    xml.writeNamespace(Adl, QStringLiteral("adlcp"));
    xml.writeNamespace(Instance, QStringLiteral("xsi"));
    xml.writeStartElement(ContentPackaging, QStringLiteral("manifest"));
    xml.writeAttribute(QStringLiteral("identifier"), content.identifier);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeAttribute(Instance, QStringLiteral("schemaLocation"), SchemaLocations);

    xml.writeStartElement(ContentPackaging, QStringLiteral("metadata"));
    writeElement(xml, QStringLiteral("schema"), QStringLiteral("ADL SCORM"));
    writeElement(xml, QStringLiteral("schemaversion"), QStringLiteral("1.2"));
    xml.writeEndElement();

    const QString title = manifestTitle(content.title);
    writeOrganizations(xml, title);
    writeResources(xml, content.pageName);
    xml.writeEndDocument();
    if (xml.hasError())
        return {};
    return bytes;
}
