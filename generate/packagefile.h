#pragma once

// The SCORM package written beside each page, "<PageName>.scorm.zip": the same
// page, ready to upload to a learning platform.

#include "blank/module1.h"
#include "blank/savefile.h"

#include <QByteArray>
#include <QString>

QString packagePath(const Module1& state);

// Replaces an older package of that name whole, or leaves it as it was.
[[nodiscard]] FileWrite WritePackage(const Module1& state, const QByteArray& page);
