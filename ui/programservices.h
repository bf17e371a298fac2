#pragma once

// The services of the running program, as the start-up hands them to the
// windows: the shared state, the real dialogs, the browser, draws from the
// standard generator, and a quit that ends the event loop.

#include "blank/module1.h"
#include "page/uniformsource.h"
#include "ui/browserviewer.h"
#include "ui/dialogprompts.h"
#include "ui/services.h"

// The services of the running program, owned by the start-up for the whole run.
class ProgramServices {
public:
    ProgramServices();
    ~ProgramServices() = default;
    Q_DISABLE_COPY_MOVE(ProgramServices)

    Services& services() { return services_; }

private:
    Module1 state_;
    DialogPrompts prompts_;
    BrowserViewer viewer_;
    StandardUniformSource random_;
    Services services_;
};
