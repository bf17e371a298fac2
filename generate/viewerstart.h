#pragma once

#include <QString>

// Opens a written page for the user to look at; the windows open it in the
// browser, tests record the request.
class ViewerStart {
public:
    virtual ~ViewerStart() = default;
    // Returns false when the viewer could not be started.
    virtual bool open(const QString& pagePath) = 0;
};
