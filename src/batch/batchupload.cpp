/*
 * Builds the batch's online submission and reads the bank's reply. UploadRouteFor picks the
 * service path and code. UploadBody writes the multipart text (the record lines as the file part,
 * then the form fields) and encodes it as GBK. CheckBeforeSubmit refuses an empty batch or a bad
 * password before anything is sent. ReadUploadReply turns the reply into an UploadOutcome: an
 * ERRITEMLIST makes it partly taken, with the refused records parsed by FailBatFromText; an
 * ITEMNUM alone makes it accepted; anything else gives a warning.
 */
#include "batch/batchupload.h"

#include "batch/batchtext.h"

#include "platform/gbk.h"
#include "server/serverconfig.h"
#include "shell/session.h"

namespace {

// Every delimiter line is "--" and this; the last one adds a trailing "--".
const QString kBoundary = QStringLiteral("---------------------------7d8119e403d4");
const QString kCrLf = QStringLiteral("\r\n");

// The count is passed in because it comes from SUCCNUM on partial success and from ITEMNUM on
// success; the other figures are read from root.
QString countsText(const QString& headline, const QString& count, pugi::xml_node root)
{
    return headline + kCrLf + kCrLf + QStringLiteral("合计笔数：") + count + kCrLf +
           QStringLiteral("合计金额：") + ChildText(root, u"AMTNUM") + kCrLf +
           QStringLiteral("操作员姓名：") + ChildText(root, u"CHECKERNAME") + kCrLf +
           QStringLiteral("操作员号码：") + ChildText(root, u"CHECKERID");
}

MessageRequest box(const QString& caption, const QString& text, DialogIcon icon)
{
    return {caption, text, icon, DialogButtons::Ok};
}

FailList failedRecords(pugi::xml_node list)
{
    FailList failed;
    for (pugi::xml_node item : list.children()) {
        const QString text = ChildText(item, {});
        // Only element entries with text become records; other nodes and empty entries are
        // skipped.
        if (item.type() == pugi::node_element && !text.isEmpty())
            failed.push_back(FailBatFromText(text));
    }
    return failed;
}

} // namespace

UploadRoute UploadRouteFor(int tradeType)
{
    // Trade type 1 has its own family; every other value gets the other.
    if (tradeType == 1)
        return {QStringLiteral("/NQRB/NECV6NEWB2BFile"), QStringLiteral("NN1310")};
    return {QStringLiteral("/NQRB/NECV5B2BFile"), QStringLiteral("621108")};
}

QString UploadHeaders()
{
    return QStringLiteral("Content-Type: multipart/form-data; boundary=") + kBoundary;
}

QByteArray UploadBody(const PaymentList& batch, const QString& password, const QString& txCode,
                      const TUSER& session)
{
    const QString delimiter = QStringLiteral("--") + kBoundary;
    QString body =
        delimiter + kCrLf +
        QStringLiteral("Content-Disposition: form-data; name=\"SEND_FILE\"; filename=\"C:\\tmp.txt\"") +
        kCrLf + QStringLiteral("Content-Type: text/plain") + kCrLf + kCrLf;
    for (std::size_t i = 0; i < batch.size(); ++i)
        body += batch[i].ToLine(int(i) + 1) + kCrLf;
    body += kCrLf + delimiter + kCrLf;
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("PASSWORD"), password},
        {QStringLiteral("TXCODE"), txCode},
        {QStringLiteral("CUSTOMERID"), session.CUSTOMERID},
        {QStringLiteral("USERID"), session.USERID},
        {QStringLiteral("SKEY"), session.SKEY},
        {QStringLiteral("STY_MAP"), QStringLiteral("8")},
        {QStringLiteral("resType"), QStringLiteral("HTM")},
        {QStringLiteral("PT_LANGUAGE"), QStringLiteral("CN")},
    };
    // Each field is its header, a blank line, the value and a delimiter. PT_LANGUAGE's delimiter
    // gets "--" and ends the body, so it must stay the last entry.
    for (const auto& [name, value] : fields) {
        body += QStringLiteral("Content-Disposition: form-data; name=\"") + name + u'"' + kCrLf + kCrLf +
                value + kCrLf + delimiter;
        body += (name == u"PT_LANGUAGE" ? QStringLiteral("--") : QString()) + kCrLf;
    }
    return Gbk::encode(body);
}

std::optional<MessageRequest> CheckBeforeSubmit(const BatchModel& model, const QString& password)
{
    if (model.isEmpty())
        return box(Caption::hint(), QStringLiteral("当前没有数据可以提交！"), DialogIcon::Information);
    // The blank check comes first so that a password of spaces gets the request to enter one. The
    // length check counts the untrimmed text, and 6 through 12 characters pass.
    if (password.trimmed().isEmpty())
        return box(Caption::hint(), QStringLiteral("请输入交易密码。"), DialogIcon::Information);
    if (password.size() < 6 || password.size() > 12)
        return box(Caption::hint(), QStringLiteral("交易密码必须大于6位小于12位。"), DialogIcon::Information);
    return std::nullopt;
}

std::vector<int> UploadOutcome::refusedRows() const
{
    std::vector<int> rows;
    for (const TFailBat& record : failed)
        rows.push_back(record.SeqNo.toInt());
    return rows;
}

TFailBat FailBatFromText(const QString& text)
{
    QStringList parts = text.split(u'|');
    const auto take = [&parts](int i) { return i < parts.size() ? parts[i] : QString(); };
    // Missing parts stay empty. The reason is everything after the fifth "|", joined back so that
    // a reason holding "|" survives, less one trailing "|". Example: "001|A|B|C|D|x|" splits into
    // seven parts, joins to "x|" and keeps "x".
    TFailBat record{take(0), take(1), take(2), take(3), take(4), {}};
    if (parts.size() > 5) {
        QString reason = parts.mid(5).join(u'|');
        if (reason.endsWith(u'|'))
            reason.chop(1);
        record.Reason = reason;
    }
    return record;
}

UploadOutcome ReadUploadReply(pugi::xml_node root, int tradeType)
{
    UploadOutcome outcome;
    if (!root) {
        outcome.boxes.append(box(Caption::error(), QStringLiteral("服务器读取错误。"), DialogIcon::Error));
        return outcome;
    }
    // Any ERRITEMLIST counts as partly taken, whatever the counts say.
    if (const pugi::xml_node list = root.child("ERRITEMLIST")) {
        // The records not listed may have been taken, in the older family too.
        outcome.result = LogOutcome::Partly;
        outcome.failPanel = UploadOutcome::Panel::Show;
        outcome.sumText = QStringLiteral("合计笔数：") + ChildText(root, u"ITEMNUM");
        outcome.failed = failedRecords(list);
        // Only trade type 1 replies with SUCCNUM get the success counts and a partial-failure
        // warning; every other error list gets the plain failure warning.
        if (tradeType == 1 && root.child("SUCCNUM")) {
            outcome.boxes.append(
                box(Caption::hint(),
                    countsText(QStringLiteral("单据提交部分成功"), ChildText(root, u"SUCCNUM"), root),
                    DialogIcon::Information));
            outcome.boxes.append(
                box(Caption::warning(), QStringLiteral("单据提交部分失败，请检查。"), DialogIcon::Warning));
        } else {
            outcome.boxes.append(
                box(Caption::warning(), QStringLiteral("单据提交失败，请检查。"), DialogIcon::Warning));
        }
        return outcome;
    }
    outcome.failPanel = UploadOutcome::Panel::Hide;
    // Without ERRITEMLIST or ITEMNUM the result stays Unknown.
    if (root.child("ITEMNUM")) {
        outcome.result = LogOutcome::Accepted;
        outcome.boxes.append(box(
            Caption::hint(), countsText(QStringLiteral("单据提交成功"), ChildText(root, u"ITEMNUM"), root),
            DialogIcon::Information));
    } else {
        outcome.boxes.append(
            box(Caption::warning(),
                QStringLiteral("后端交易返回异常，请致电") + Server().ServicePhone + QStringLiteral("咨询。"),
                DialogIcon::Warning));
    }
    return outcome;
}
