#include "cli/commands.h"

#include <cstdio>

namespace {

// Whole bytes: a NUL inside the text is written too, not taken for its end.
void write(const QByteArray& bytes, std::FILE* stream)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

void PrintOut(const QString& line)
{
    write(line.toUtf8().append('\n'), stdout);
}

void PrintErr(const QString& line)
{
    write(line.toUtf8().append('\n'), stderr);
}

void WriteOut(QStringView text)
{
    write(text.toUtf8(), stdout);
}
