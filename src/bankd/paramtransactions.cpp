/*
 * Serves the customer's parameter files out of the data file. templateList answers 660701 with a
 * MODELIST built from the customer's PARAMFILES MODE entries. ParamDownload is called by the
 * shared 660702 download. It picks a payer or payee book, a template, or the bank-code package
 * from FILEPATH, RADIOBUTTON and the request path. It returns nothing when the request is none of
 * these, leaving the caller to try its other kinds.
 */
#include "bankd/transactions.h"

#include "platform/gbk.h"

// The parameter download: the customer's template list (660701) and the files the client's
// stores are filled from (660702 with the template and reference-package paths). The files are
// the PARAMFILES element of the customer and BANKCODES under BANK (see README.md).

namespace {

QString attr(pugi::xml_node node, const char* name)
{
    return AttributeText(node, name);
}

BankReply templateList(const BankRequest& request, BankState& state)
{
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("ROOT").append_child("MODELIST");
    for (pugi::xml_node mode :
         CustomerElement(state, "PARAMFILES", request.session->customerId).children("MODE")) {
        pugi::xml_node entry = list.append_child("MODE");
        AppendText(entry, "MODENO", attr(mode, "NO"));
        AppendText(entry, "MODENAME", attr(mode, "NAME"));
        AppendText(entry, "TEMPNAME", attr(mode, "TEMPNAME"));
    }
    return XmlReply(document);
}

// A text file as the bank sends it: GBK with CR LF line ends (the data file's XML has only LF).
BankReply textFile(pugi::xml_node node, const QString& name)
{
    // pugixml gives the text as UTF-8; each LF becomes CR LF before the GBK encoding.
    QString text = QString::fromUtf8(node.text().get());
    text.replace(u'\n', QStringLiteral("\r\n"));
    return FileReply(Gbk::encode(text), name);
}

std::optional<BankReply> bookOrTemplate(const BankRequest& request, const BankState& state)
{
    const pugi::xml_node files = CustomerElement(state, "PARAMFILES", request.session->customerId);
    const QString radio = request.field(QStringLiteral("RADIOBUTTON"));
    // RADIOBUTTON 1 asks for the payer book and 2 for the payee book; the first FILE of that KIND
    // is sent under its NAME. 4 asks for a template, and any other value is not a parameter
    // download.
    if (radio == u"1" || radio == u"2") {
        const QString kind = radio == u"1" ? QStringLiteral("payer") : QStringLiteral("payee");
        for (pugi::xml_node file : files.children("FILE")) {
            if (attr(file, "KIND") == kind)
                return textFile(file, attr(file, "NAME"));
        }
        return std::nullopt;
    }
    if (radio != u"4")
        return std::nullopt;
    // A template is sent only if three conditions hold: its NO equals BILL_NAME, clientFileName
    // equals its TEMPNAME plus ".xml", and it is not GONE. For example, TEMPNAME "pay" answers
    // only to "pay.xml".
    for (pugi::xml_node mode : files.children("MODE")) {
        const QString fileName = attr(mode, "TEMPNAME") + QStringLiteral(".xml");
        if (attr(mode, "GONE") != u"1" && attr(mode, "NO") == request.field(QStringLiteral("BILL_NAME")) &&
            fileName == request.field(QStringLiteral("clientFileName")))
            return textFile(mode, fileName);
    }
    return std::nullopt;
}

std::optional<BankReply> bankCodes(const BankRequest& request, const BankState& state)
{
    const pugi::xml_node package = state.data.document.child("BANK").child("BANKCODES");
    const QString name = attr(package, "NAME");
    // The package is sent only when BANKCODES exists, SOURCE equals its NAME and RADIOBUTTON is
    // "3".
    if (!package || request.field(QStringLiteral("SOURCE")) != name ||
        request.field(QStringLiteral("RADIOBUTTON")) != u"3")
        return std::nullopt;
    // simplified() trims and collapses the whitespace the XML puts around the base64 text before
    // it is decoded into the file's bytes.
    return FileReply(QByteArray::fromBase64(QByteArray(package.text().get()).simplified()), name);
}

} // namespace

std::optional<BankReply> ParamDownload(const BankRequest& request, BankState& state)
{
    const QString filePath = request.field(QStringLiteral("FILEPATH"));
    // Each FILEPATH is honoured only on its own path: the template download on MainPlatV5, the
    // bank codes on the V5 file-download path.
    if (filePath == u"B2B.customer.template" && request.path == MainPlatV5())
        return bookOrTemplate(request, state);
    if (filePath == u"ibszhlhh" && request.path == u"/NQRB/NECV5FileDownload")
        return bankCodes(request, state);
    return std::nullopt;
}

void RegisterParamTransactions(BankServer& server)
{
    server.add({QStringLiteral("660701"), {MainPlatV5()}, Access::LoggedOn, templateList});
}
