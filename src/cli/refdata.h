#pragma once

#include <QStringList>

// refdata area|bank|outlet SOURCE: converts one of the bank's reference text files into param.
int RunRefData(const QStringList& arguments);
// outlets --bank CODE --area CODE: the outlets of a bank within an area, as the choosing screens list them.
int RunOutlets(const QStringList& arguments);
