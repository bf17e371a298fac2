#pragma once

// Splits an editor text into blank lines in the item table. Character based:
// only CR ends a line and LF is dropped wherever it stands, so CR LF, a lone CR
// and CR LF LF each end exactly one line. A last line without CR is kept when
// it is not empty. At most 41 lines are stored; the 42nd shows the limit
// message once and ends the parse. Slots above the stored lines keep what an
// earlier load or parse left there.

#include "blank/module1.h"
#include "blank/prompts.h"

#include <QStringView>

void parseBlank(Module1& state, QString& lineBuffer, QStringView text, Prompts& prompts);
