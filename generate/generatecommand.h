#pragma once

// The editing window's "Сгенерировать": takes the title, parses the blank, lets
// the user confirm the number of questions, avoids silently replacing a page of
// the same name, writes the page, its SCORM package, its questions for a
// question bank (GIFT), the page without a key for a graded test and the
// test's variants on paper, and offers to open the page.

#include "blank/module1.h"
#include "blank/prompts.h"
#include "generate/viewerstart.h"
#include "page/uniformsource.h"

#include <QString>

#include <functional>
#include <optional>

// What the generate command works with: the dialogs, the viewer and the draws.
struct GenerateServices {
    Prompts& prompts;
    ViewerStart& viewer;
    UniformSource& random;
};

// True when the file can be opened for reading; nothing is reported.
bool FileExists(const QString& path);

// The count dialog's answer as a number of questions from 0 to the bound; a
// fractional answer rounds half to even, "." and "," both mark the decimals.
std::optional<int> questionCountFromAnswer(const QString& answer, int upperBound);

// toMass parses the editor's text into the item table.
void Generate(Module1& state, const QString& titleBoxText, const std::function<void()>& toMass,
              const GenerateServices& services);
