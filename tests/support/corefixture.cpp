#include "support/corefixture.h"

#include "blank/blankparser.h"
#include "generate/generatecommand.h"

#include <QTest>

void CoreFixture::init()
{
    QVERIFY(startFresh());
}

bool CoreFixture::startFresh(const QString& folderTemplate)
{
    if (folderTemplate.isEmpty())
        folder_.emplace();
    else
        folder_.emplace(folderTemplate);
    if (!folder_->isValid())
        return false;
    state_ = Module1{};
    startUp(state_, folder_->path());
    state_.BlankText = EarlierBlank;
    fileLineCount_ = -1;
    prompts_ = ScriptedPrompts{};
    viewer_ = RecordingViewer{};
    return true;
}

SelectionBoxes CoreFixture::load(const QString& name)
{
    return loadClickedFile(state_, fileLineCount_, name, prompts_, {});
}

void CoreFixture::generate(const QString& title, const QString& text)
{
    generate(title, text, prompts_);
    QVERIFY2(prompts_.allAnswered(), "a queued answer was not asked for");
}

void CoreFixture::generate(const QString& title, const QString& text, Prompts& prompts)
{
    Generate(state_, title, [&] { parseBlank(state_, lineBuffer_, text, prompts); },
             {prompts, viewer_, draws_});
}
