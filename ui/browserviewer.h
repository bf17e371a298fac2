#pragma once

// Opens a written page in the user's browser: the desktop's handler for the
// file on Linux and macOS, Explorer on Windows. The path travels as one
// argument, never through a shell.

#include "generate/viewerstart.h"

// The page viewer of the running program: the user's browser.
class BrowserViewer final : public ViewerStart {
public:
    bool open(const QString& pagePath) override;
};
