/*
 * Builds the HTTP replies. XML documents are written raw in UTF-8, prefixed with a GBK declaration
 * and re-encoded to GBK; HTML pages and file downloads are wrapped with their content type.
 */
#include "bankd/bankreply.h"

#include "platform/gbk.h"

#include <sstream>

BankReply XmlReply(const pugi::xml_document& document)
{
    std::ostringstream out;
    // No declaration is written here, so the GBK one added below is the only one.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"GBK\"?>\n") +
                         QString::fromUtf8(out.str().data(), static_cast<qsizetype>(out.str().size()));
    // Every XML reply, ErrorReply's included, goes out with status 200.
    return {200, Gbk::encode(text), "text/xml; charset=GBK", {}};
}

BankReply RootReply(const ReplyFields& fields)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("ROOT");
    for (const auto& [name, value] : fields)
        root.append_child(name.toUtf8().constData()).text().set(value.toUtf8().constData());
    return XmlReply(document);
}

BankReply ErrorReply(const QString& code, const QString& message)
{
    pugi::xml_document document;
    pugi::xml_node error = document.append_child("ROOT").append_child("ERROR");
    error.append_child("ERRORCODE").text().set(code.toUtf8().constData());
    error.append_child("ERRORLIST").append_child("ERRORMSG").text().set(message.toUtf8().constData());
    return XmlReply(document);
}

BankReply HtmlReply(int status, const QString& html)
{
    return {status, Gbk::encode(html), "text/html; charset=GBK", {}};
}

BankReply FileReply(const QByteArray& bytes, const QString& fileName)
{
    // The file name goes into the header as GBK bytes inside quotes; the content bytes are sent as
    // given.
    return {200, bytes, "application/octet-stream",
            "attachment; filename=\"" + Gbk::encode(fileName).toStdString() + "\""};
}
