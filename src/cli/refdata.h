#pragma once

#include <QStringList>

// refdata area|bank|outlet SOURCE: converts one of the bank's reference text files into param;
// refdata package FILE.tar.gz: the three from the bank's package at once; refdata restore: puts
// back the set the last update replaced. With --dry-run they print what would change and write nothing.
int RunRefData(const QStringList& arguments);
// outlets --bank CODE --area CODE: the outlets of a bank within an area, as the choosing screens list them.
int RunOutlets(const QStringList& arguments);
