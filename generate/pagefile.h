#pragma once

// The test page students open, "<PageName>.htm" in the working folder.

#include "blank/module1.h"
#include "blank/savefile.h"
#include "page/uniformsource.h"

#include <QString>

QString pagePath(const Module1& state);

// Renders the page from the state's items and replaces an older page of that
// name whole, or leaves it as it was.
[[nodiscard]] FileWrite WritePage(Module1& state, UniformSource& source);
