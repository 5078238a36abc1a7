#include "shell/datadir.h"

#include <QCoreApplication>
#include <QDir>

QString DataDirFromArguments(const QStringList& arguments, QStringList* rest)
{
    QString dir;
    QStringList remaining;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--data-dir" && i + 1 < arguments.size())
            dir = arguments[++i];
        else if (a.startsWith(u"--data-dir="))
            dir = a.mid(qsizetype(sizeof("--data-dir=") - 1));
        else
            remaining.append(a);
    }
    if (rest)
        *rest = remaining;
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    return QDir::cleanPath(QDir(dir).absolutePath());
}
