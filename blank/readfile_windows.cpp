#include "blank/readfile.h"

// No name in a Windows folder can be a FIFO (named pipes live in the pipe
// namespace alone), so Qt's own open never waits for a writer.
bool openForReading(QFile& file)
{
    return file.open(QIODevice::ReadOnly);
}
