#pragma once

// A SCORM 1.2 package of one page: a zip with imsmanifest.xml and the page at
// its root, which a learning platform (Moodle, and any other that takes
// SCORM 1.2) plays and whose reported score goes into its gradebook.

#include "lms/zipwriter.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>

// The page's name inside the package: plain ASCII, whatever the page's file is
// called, so that every platform and unpacker takes it.
inline constexpr QLatin1String PackagedPageName("index.htm");

// The package's bytes; the title is the test's, as the platform lists it.
ZipArchive scormPackage(const QString& title, const QByteArray& page);

// The manifest's identifier for a page: an XML name drawn from the page's
// bytes, so two different tests uploaded to one platform are never taken for
// versions of the same package.
QString packageIdentifier(const QByteArray& page);
