/*
 * Writes a three-payment batch, with amounts from 0.01 to 99999999.99, as .xls and .xlsx in the
 * trade-type-0 layout and as .xls in the trade-type-1 layout. Each workbook is read back with
 * ReadSheet and imported, and the import must give the same record lines. WriteWorkbook and
 * ReadSheet report failure through the error string, which the asserts print.
 */
#include "batchfixture.h"

#include "batch/batchsheet.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

class BatchSheetFileTest : public BatchFixture
{
protected:
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(BatchSheetFileTest, ExportedWorkbooksReadBackAsTheSamePayments)
{
    PaymentList batch{payment(0, 0, "1234.5", u"货款"_s), payment(1, 1, "0.01", u"東誠"_s),
                      paymentToOtherBank("99999999.99")};
    for (const auto& [name, tradeType] :
         {std::pair{u"long.xls"_s, 0}, {u"long.xlsx"_s, 0}, {u"short.xls"_s, 1}}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.file(name);
        QString error;
        ASSERT_TRUE(WriteWorkbook(path, BatchSheetRows(batch, tradeType), &error)) << error.toStdString();
        const auto sheet = ReadSheet(path, 1, &error);
        ASSERT_TRUE(sheet) << error.toStdString();
        BatchModel model;
        const ImportResult result =
            ImportSheetRows(model, *sheet, *data, ClerkImportQuestions(u"批量制单"_s));
        EXPECT_EQ(result.added, 3);
        PaymentList expected = batch;
        if (tradeType == 1) { // the short layout has no place for another bank's codes
            expected[2].Payee.BankCode.clear();
            expected[2].Payee.AreaCode.clear();
        }
        EXPECT_EQ(RecordLines(model.Batch), RecordLines(expected));
    }
}
