/*
 * Loads each demo template and checks it matches byte for byte what PayTemplateBytes writes for
 * it. It then converts the demo's text file and spreadsheet that share the template's stem over
 * the full range. Both must convert with no refusal and no dropped rows, and give the listed
 * record count and the same formatted money total.
 */
#include "paydeduct/payconvert.h"
#include "paydeduct/recordline.h"
#include "records/paytemplate.h"

#include <QFile>

#include <gtest/gtest.h>

// The demo's templates and customer files: a clerk trying the demo opens a template and converts
// its text file or spreadsheet at once, with nothing refused or dropped.

namespace {

using namespace Qt::StringLiterals;

QString demoFile(const QString& name)
{
    return QStringLiteral(CHENGLAN_SOURCE_DIR "/demo/dfdk/") + name;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

struct DemoCase
{
    QString templateFile;
    QString stem; // the text file and the spreadsheet share it
    // The record count each of the two files must give.
    int records;
    // The money column's sum as sumText formats it, so the text file and the spreadsheet are
    // checked against one expected text.
    QString total;
};

TEST(DemoFiles, EachTemplateConvertsItsTextFileAndSpreadsheetAlike)
{
    const DemoCase cases[] = {
        {u"代发工资模板.xml"_s, u"代发工资"_s, 6, u"49,251.25"_s},
        {u"代扣水费模板.xml"_s, u"代扣水费"_s, 5, u"522.35"_s},
    };
    for (const DemoCase& c : cases) {
        SCOPED_TRACE(c.stem.toStdString());
        QString message;
        const std::optional<TPayTemplate> payTemplate =
            LoadPayTemplateForUse(demoFile(c.templateFile), &message);
        ASSERT_TRUE(payTemplate) << message.toStdString();
        EXPECT_EQ(PayTemplateBytes(*payTemplate), readAll(demoFile(c.templateFile)))
            << "not as the template editor saves it";
        for (const QString& suffix : {u".txt"_s, u".xlsx"_s}) {
            SCOPED_TRACE(suffix.toStdString());
            const std::optional<TPaySource> source =
                ReadPaySource(demoFile(c.stem + suffix), *payTemplate, &message);
            ASSERT_TRUE(source) << message.toStdString();
            const TConvertResult result =
                ConvertSource(*source, *payTemplate, FullRange(*source, *payTemplate));
            ASSERT_TRUE(result.ok()) << result.stopMessage.toStdString();
            EXPECT_TRUE(result.droppedRows.isEmpty());
            ASSERT_EQ(result.records.size(), c.records);
            // The records are split back into rows on the template's separator before the money
            // column is totalled.
            const TPayTotals totals = RowTotals(RecordsToRows(result.records, payTemplate->separator()),
                                                payTemplate->moneyColumn());
            EXPECT_EQ(totals.sumText(), c.total);
        }
    }
}

} // namespace
