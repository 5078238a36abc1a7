#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// GBK bytes that equal a separator. A character whose second byte is the separator's (東 is
// 96 7C: "|") is read whole by the client, which splits characters; a reader that splits the
// bytes would cut it and shift every later field. The bank's reader is not known: a warning,
// never a refusal.

// Why text would be taken apart so: the character and its bytes. Empty when there is no such
// character.
QString HiddenSeparatorProblem(QStringView text, QChar separator = u'|');

// A field of a file's row, by the name the clerk knows it by.
struct NamedText
{
    QString name;
    QString text;
};
// Over the rows of a file (1-based): the first field whose GBK bytes hide a character of
// separator, named by rowName's row, the field and the character; empty when there is none.
QString FirstHiddenSeparatorWarning(int rowCount,
                                    const std::function<std::vector<NamedText>(int row)>& fieldsOf,
                                    const std::function<QString(int row)>& rowName, QStringView separator);

// Asks whether to go on despite the warning (yes/no); true at once when it is empty.
bool ConfirmHiddenSeparator(const QString& warning);
