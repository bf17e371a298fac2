#pragma once

// What the windows share for the whole run: the state of the core and the
// services that talk to the user and the system. The start-up owns all of it;
// the windows hold references, so tests can hand in fakes.

#include "blank/module1.h"
#include "blank/prompts.h"
#include "generate/viewerstart.h"
#include "page/uniformsource.h"

#include <functional>

// The windows' shared services: the state, the dialogs, the viewer, the draws and the quit.
struct Services {
    Module1& state;
    Prompts& prompts;
    ViewerStart& viewer;
    UniformSource& random;
    // Ends the program at once; the start-up passes QCoreApplication::quit.
    std::function<void()> quit;
};
