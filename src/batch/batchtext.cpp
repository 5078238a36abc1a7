#include "batch/batchtext.h"

#include "platform/dialogs.h"
#include "platform/gbk.h"
#include "platform/savefile.h"
#include "records/amounts.h"
#include "shell/datamain.h"

#include <QFileInfo>

QByteArray BatchTextBytes(const PaymentList& batch)
{
    QString text;
    for (std::size_t i = 0; i < batch.size(); ++i)
        text += batch[i].ToLine(int(i) + 1) + QStringLiteral("\r\n");
    return Gbk::encode(text);
}

QString UnencodableLineProblem(const PaymentList& batch)
{
    for (std::size_t i = 0; i < batch.size(); ++i) {
        const QString line = batch[i].ToLine(int(i) + 1);
        qsizetype bad = 0;
        // The round trip is exact for every line GBK can hold; only a line that fails it is
        // searched character by character.
        if (Gbk::decode(Gbk::encode(line)) != line && !Gbk::canEncode(line, &bad)) {
            const qsizetype length = line.at(bad).isHighSurrogate() ? 2 : 1;
            return QStringLiteral("第%1笔付款含有无法用GBK编码表示的字符“%2”，请修改后再试。")
                .arg(i + 1)
                .arg(line.mid(bad, length));
        }
    }
    return {};
}

QString BatchLogName(const QString& exportPath)
{
    const QString name = QFileInfo(exportPath).fileName();
    return name.left(qMax<qsizetype>(0, name.size() - 4)) + QStringLiteral(".xml");
}

bool ExportBatchText(const BatchModel& model, const QString& path, const TDataMain& data, QString* error)
{
    if (!SaveFileAtomically(path, BatchTextBytes(model.Batch), error))
        return false;
    return model.save(data.BatchLogFile(BatchLogName(path)), error);
}

std::vector<NumberedLine> ImportLines(QByteArrayView gbkBytes)
{
    std::vector<NumberedLine> lines;
    const QString text = Gbk::decode(gbkBytes);
    int number = 0;
    for (QStringView raw : QStringView(text).split(u'\n')) {
        ++number;
        QString line = TrimBlanks(raw);
        if (line.isEmpty())
            break;
        lines.push_back({number, std::move(line)});
    }
    return lines;
}

QString RecordLineProblem(const QString& line)
{
    TPayMoneyInfo probe;
    if (probe.FromLine(line))
        return {};
    if (line.count(u'|') + 1 < 14)
        return QStringLiteral("字段不足14项");
    return QStringLiteral("金额必须大于0");
}

ImportQuestions ClerkImportQuestions(const QString& caption)
{
    ImportQuestions questions;
    questions.continueAfterBadItem = [caption](int number) {
        const QString text =
            QStringLiteral("导入第") + QString::number(number) + QStringLiteral("行失败,继续吗?");
        return Dialogs().message({caption, text, DialogIcon::Question, DialogButtons::OkCancel}) ==
               DialogAnswer::Ok;
    };
    questions.limitReached = [caption] {
        Dialogs().message({caption, QStringLiteral("800条以后的付款记录将无法导入!"), DialogIcon::Information,
                           DialogButtons::Ok});
    };
    return questions;
}

bool TakeImportedItem(BatchModel& model, TDataMain& data, const ImportQuestions& questions, int number,
                      const std::function<bool(TPayMoneyInfo&)>& read, ImportResult& result)
{
    if (model.isFull()) {
        result.stoppedAtLimit = true;
        questions.limitReached();
        return false;
    }
    TPayMoneyInfo payment;
    if (!read(payment)) {
        result.refused.push_back(number);
        return questions.continueAfterBadItem(number);
    }
    data.RefreshFromBooks(payment);
    model.Batch.push_back(std::move(payment));
    ++result.added;
    return true;
}

ImportResult ImportTextLines(BatchModel& model, const std::vector<NumberedLine>& lines, TDataMain& data,
                             const ImportQuestions& questions)
{
    ImportResult result;
    for (const NumberedLine& line : lines) {
        const auto read = [&](TPayMoneyInfo& payment) { return payment.FromLine(line.text); };
        if (!TakeImportedItem(model, data, questions, line.number, read, result))
            break;
    }
    return result;
}
