#pragma once

// The package's imsmanifest.xml, in the form SCORM 1.2 players read: IMS
// Content Packaging 1.1.2 with ADL's extension, one organization holding one
// item, whose one resource is the page, a SCO that reports to the platform.

#include <QByteArray>
#include <QString>

struct ManifestContent {
    QString identifier; // an XML name, different for each package
    QString title;      // as the teacher typed it
    QString pageName;   // the page's path inside the package
};

// UTF-8 without a byte-order mark. The title goes in as a CDATA section, never
// with an entity or character reference: some platforms rewrite every '&'
// they do not know before they parse the manifest, and some drop the text
// between references when it is only white space. Empty when the writer
// refused a text, which only a page name XML cannot hold makes it do.
QByteArray scormManifest(const ManifestContent& content);

// The title as XML can carry it on one line: control characters become spaces,
// what XML cannot hold at all (lone surrogates, U+FFFE, U+FFFF) the
// replacement character.
QString manifestTitle(const QString& title);
