#pragma once

#include "generate/viewerstart.h"

#include <QStringList>

// A viewer start that records what it was asked to open.
class RecordingViewer final : public ViewerStart {
public:
    bool open(const QString& pagePath) override
    {
        opened.append(pagePath);
        return succeeds;
    }
    QStringList opened;
    bool succeeds = true;
};
