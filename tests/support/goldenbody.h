#pragma once

#include "shell/session.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

// The session every golden request body is made for.
inline TUSER GoldenSession()
{
    TUSER s;
    s.CUSTOMERID = QStringLiteral("3201000001");
    s.USERID = QStringLiteral("000001");
    s.SKEY = QStringLiteral("A1B2C3D4E5F6");
    return s;
}

// A request body against its golden file, the bytes on the wire (GBK). CHENGLAN_WRITE_GOLDEN=1
// writes the file anew for review instead.
inline void ExpectGoldenBody(const QString& path, const QByteArray& body)
{
    QFile golden(path);
    if (qEnvironmentVariableIsSet("CHENGLAN_WRITE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly)) << qPrintable(path);
        golden.write(body);
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << qPrintable(path);
    EXPECT_EQ(golden.readAll().toStdString(), body.toStdString()) << qPrintable(path);
}
