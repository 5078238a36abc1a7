#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <pugixml.hpp>

#include <string>

// One answer of the stand-in bank, in GBK as the real one sends.
struct BankReply
{
    int status = 200;
    QByteArray body;
    std::string contentType;
    std::string contentDisposition; // set for file downloads
};

using ReplyFields = QList<QPair<QString, QString>>;

// <ROOT> with one element per field, in order.
BankReply RootReply(const ReplyFields& fields);
// Any document whose element is ROOT (for lists and nested replies).
BankReply XmlReply(const pugi::xml_document& document);
// <ROOT><ERROR><ERRORCODE>code</ERRORCODE><ERRORLIST><ERRORMSG>message</ERRORMSG></ERRORLIST></ERROR></ROOT>
BankReply ErrorReply(const QString& code, const QString& message);
BankReply HtmlReply(int status, const QString& html);
// A file offered for download under fileName.
BankReply FileReply(const QByteArray& bytes, const QString& fileName);
