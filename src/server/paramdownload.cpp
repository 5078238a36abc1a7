/*
 * Builds the form bodies the bank's parameter downloads and template list are posted with, and
 * reads the template list reply. Each download body opens with the radio button and session key,
 * then the customer and operator from addIdentity, then the 660702 file fields from
 * addDownloadFile, then a tail that depends on the kind; ParamDownloadRequest pairs each ParamFile
 * with its body and service path. The builders differ in field order as well as in values, so each
 * spells out its own sequence.
 */
#include "server/paramdownload.h"

#include "server/serverconfig.h"
#include "shell/session.h"

namespace {

FormBody& addIdentity(FormBody& body, const TUSER& session)
{
    return body.add(QStringLiteral("CUSTOMERID"), session.CUSTOMERID)
        .add(QStringLiteral("USERID"), session.USERID);
}

// What every 660702 download names: the file it asks for and how the server is to send it. The
// template request names the language at its end instead of before the source.
struct TDownloadFile
{
    QString filePath;
    QString downloadType;
    QString source;
    // True puts PT_LANGUAGE between FILENAME and SOURCE.
    bool languageBeforeSource = false;
};

FormBody& addDownloadFile(FormBody& body, const TDownloadFile& file)
{
    // FILENAME is always sent empty; IS_GENDAN, NAMEFLAG, LOCAL_REMOTE and IS_VERIFY are the same
    // for every file.
    body.add(QStringLiteral("IS_GENDAN"), QStringLiteral("1"))
        .add(QStringLiteral("FILEPATH"), file.filePath)
        .add(QStringLiteral("DOWNLOAD_TYPE"), file.downloadType)
        .add(QStringLiteral("FILENAME"), {});
    if (file.languageBeforeSource)
        body.add(QStringLiteral("PT_LANGUAGE"), QStringLiteral("CN"));
    return body.add(QStringLiteral("SOURCE"), file.source)
        .add(QStringLiteral("NAMEFLAG"), QStringLiteral("1"))
        .add(QStringLiteral("LOCAL_REMOTE"), QStringLiteral("0"))
        .add(QStringLiteral("IS_VERIFY"), QStringLiteral("0"))
        .add(QStringLiteral("TXCODE"), QStringLiteral("660702"));
}

// The payer and payee lists differ only in the radio button's number.
FormBody bookBody(const QString& radioButton, const TUSER& session)
{
    FormBody body;
    body.add(QStringLiteral("RADIOBUTTON"), radioButton).add(QStringLiteral("SKEY"), session.SKEY);
    addIdentity(body, session);
    // DOWNLOAD_TYPE and SOURCE go empty, and PT_LANGUAGE appears twice: once before SOURCE, once
    // after QRB_IBSVersion.
    addDownloadFile(body, {QStringLiteral("B2B.customer.template"), {}, {}, true})
        .add(QStringLiteral("QRB_IBSVersion"), QStringLiteral("V6"))
        .add(QStringLiteral("PT_LANGUAGE"), QStringLiteral("CN"))
        .add(QStringLiteral("PT_STYLE"), QStringLiteral("3"))
        .add(QStringLiteral("resType"), QStringLiteral("jsp"));
    return body;
}

FormBody bankCodesBody(const TUSER& session)
{
    FormBody body;
    body.add(QStringLiteral("RADIOBUTTON"), QStringLiteral("3")).add(QStringLiteral("SKEY"), session.SKEY);
    addIdentity(body, session);
    // The bank codes file names a DOWNLOAD_TYPE and SOURCE and ends with the 660702 fields,
    // without the version and style tail.
    addDownloadFile(
        body, {QStringLiteral("ibszhlhh"), QStringLiteral("1"), QStringLiteral("zhlhh_unload.tar.gz"), true});
    return body;
}

FormBody templateBody(const TModeItem& mode, const TUSER& session)
{
    FormBody body;
    body.add(QStringLiteral("RADIOBUTTON"), QStringLiteral("4"))
        .add(QStringLiteral("SKEY"), session.SKEY)
        .add(QStringLiteral("BILL_NAME"), mode.MODENO);
    addIdentity(body, session);
    // BILL_NAME carries MODENO, and the tail's clientFileName is TEMPNAME plus ".xml": TEMPNAME
    // "pay" asks for "pay.xml".
    addDownloadFile(body, {QStringLiteral("B2B.customer.template"), {}, {}, false})
        .add(QStringLiteral("QRB_IBSVersion"), QStringLiteral("V6"))
        .add(QStringLiteral("PT_STYLE"), QStringLiteral("3"))
        .add(QStringLiteral("resType"), QStringLiteral("jsp"))
        .add(QStringLiteral("PT_LANGUAGE"), QStringLiteral("CN"))
        .add(QStringLiteral("clientFileName"), mode.TEMPNAME + QStringLiteral(".xml"));
    return body;
}

} // namespace

FormBody TemplateListBody(const TUSER& session)
{
    FormBody body;
    body.add(QStringLiteral("TXCODE"), QStringLiteral("660701")).add(QStringLiteral("SKEY"), session.SKEY);
    addIdentity(body, session).addCommonTail();
    return body;
}

void ReadTemplateChoices(pugi::xml_node root, QList<TModeItem>& choices)
{
    for (pugi::xml_node node : root.child("MODELIST").children()) {
        // Text and comment children of MODELIST are skipped; a reply without MODELIST yields no
        // entries, since pugixml gives an empty child range for a missing node.
        if (node.type() != pugi::node_element)
            continue;
        const QString modeNo = RequiredReplyText(node, "MODENO");
        const QString modeName = RequiredReplyText(node, "MODENAME");
        const QString tempName = RequiredReplyText(node, "TEMPNAME");
        choices.append({modeNo, modeName, tempName});
    }
}

void LoadTemplateChoices(QList<TModeItem>& choices)
{
    // Cleared before the request, so a failed request or reply leaves the list empty or partial,
    // never mixed with an earlier list.
    choices.clear();
    const ReplyDocument reply = PostForm(MainPlatV5Path(), TemplateListBody(Session()));
    ReadTemplateChoices(reply.Root(), choices);
}

ParamRequest ParamDownloadRequest(ParamFile file, const TModeItem* mode, const TUSER& session)
{
    switch (file) {
    case ParamFile::Payer:
        return {MainPlatV5Path(), bookBody(QStringLiteral("1"), session)};
    case ParamFile::Payee:
        return {MainPlatV5Path(), bookBody(QStringLiteral("2"), session)};
    case ParamFile::BankCodes:
        // The only kind posted to its own service path instead of MainPlatV5Path.
        return {QStringLiteral("/NQRB/NECV5FileDownload"), bankCodesBody(session)};
    case ParamFile::Template:
        break;
    }
    // Only Template reaches here; mode must then be non-null, which Q_ASSERT checks in debug
    // builds only.
    Q_ASSERT(mode);
    return {MainPlatV5Path(), templateBody(*mode, session)};
}

QString NoTemplateChosenMessage()
{
    return QStringLiteral("请先在列表中选择要下载的代发代扣模板。");
}
