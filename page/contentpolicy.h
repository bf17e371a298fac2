#pragma once

// The page's Content-Security-Policy, which the browser enforces: only the
// page's own script runs. Whatever a blank brings (a <script>, an on...
// attribute, a javascript: link, an <object>, a <base>) stays inert, while its
// images, styles, links and frames load as they always did.

#include <QString>
#include <QStringView>

// The hash source naming one script element: 'sha256-...' of its text as the
// browser holds it. scriptElement runs from its start tag to its end tag, as
// the page's text has it, with any line ends.
QString scriptHashSource(QStringView scriptElement);

// The <meta> line that lets the given script element run and nothing else;
// it must come before anything a blank brings, the title included.
QString contentPolicyLine(QStringView scriptElement);
