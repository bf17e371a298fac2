#include "blank/module1.h"

#include <QDir>

void startUp(Module1& state, const QString& currentDirectory)
{
    state.WorkFolder = withTrailingSeparator(QDir::fromNativeSeparators(currentDirectory));
    state.QuestionCount = Module1::MaxQuestions;
}

QString withTrailingSeparator(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
