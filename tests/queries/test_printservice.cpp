/*
 * Exercises the print services on a small one-page document: PdfPrinterService printing into a
 * chosen PDF path, a preview dialog driven through its named actions by a ModalScript,
 * QtPrintService saving a PDF without a printer, and CapturingPrintService recording documents. A
 * PrintJob pairs a function that builds the document with an after-print step. The tests count how
 * often each of the two runs, so a preview alone must never trigger the after-print step.
 */
#include <QAction>
#include <QDialog> // before modalscript.h, which uses QWidget
#include <QFile>

#include "platform/printpainter.h"
#include "support/capturingprintservice.h"
#include "support/modalscript.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

// One page with a text item tagged "label" in an 80 by 6 box at 20,30 and a line across y 40. The
// capturing test later finds the text by that tag and checks its top-left corner.
PrintDocument oneLabel(const QString& text)
{
    PrintDocument document;
    document.title = QStringLiteral("测试");
    PrintPage page;
    page.items.append(
        PrintText{QRectF(20, 30, 80, 6), text, {}, PrintAlign::Left, true, QStringLiteral("label")});
    page.items.append(PrintLine{QPointF(10, 40), QPointF(100, 40)});
    document.pages.append(page);
    return document;
}

// Passes when the file opens and its first five bytes are the PDF header. The rest of the content
// is not examined.
bool isPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// The preview window's own actions, found by name.
void trigger(QDialog& dialog, const char* actionName)
{
    // ASSERT_NE inside a void helper returns only from the helper, so a missing action records a
    // failure and the test goes on.
    QAction* action = dialog.findChild<QAction*>(QString::fromLatin1(actionName));
    ASSERT_NE(action, nullptr) << actionName;
    action->trigger();
}

TEST(QtPrintService, APdfFileChosenAsPrinterIsAPrint)
{
    TempDataDir dir;
    const QString pdf = dir.file(QStringLiteral("回单.pdf"));
    PdfPrinterService printing(pdf);
    int afterPrint = 0;
    EXPECT_TRUE(
        printing.print({[] { return oneLabel(QStringLiteral("第1次补打")); }, [&] { ++afterPrint; }}));
    EXPECT_EQ(afterPrint, 1);
    EXPECT_TRUE(isPdf(pdf));
}

TEST(QtPrintService, PreviewRunsTheAfterPrintStepOnlyForPrintsFromIt)
{
    TempDataDir dir;
    PdfPrinterService printing(dir.file(QStringLiteral("preview.pdf")));
    // count starts at 1 and only the after-print step raises it, so each render's label names the
    // next print number. renders counts document builds; a preview may build more than once, hence
    // EXPECT_GE below.
    int count = 1;
    int renders = 0;
    const PrintJob job{[&] {
                           ++renders;
                           return oneLabel(QStringLiteral("第%1次补打").arg(count));
                       },
                       [&] { ++count; }};
    {
        // The braces limit each ModalScript to the one preview call inside them.
        ModalScript<QDialog> clerk([](QDialog& preview) { trigger(preview, "actPreviewClose"); });
        printing.preview(job);
    }
    EXPECT_EQ(count, 1) << "building and closing a preview is no print";
    EXPECT_GE(renders, 1);
    {
        ModalScript<QDialog> clerk([](QDialog& preview) {
            trigger(preview, "actPreviewPrint");
            trigger(preview, "actPreviewPrint");
            trigger(preview, "actPreviewClose");
        });
        printing.preview(job);
    }
    EXPECT_EQ(count, 3) << "two prints from one preview";
    // One printer choice is counted per print action of the preview, so the two prints give 2.
    EXPECT_EQ(printing.printerChoices(), 2);
}

TEST(QtPrintService, SavesAPdfWithoutPrinting)
{
    TempDataDir dir;
    QtPrintService printing;
    QString error;
    EXPECT_TRUE(
        printing.saveAsPdf(oneLabel(QStringLiteral("澄岚")), dir.file(QStringLiteral("a.pdf")), &error));
    EXPECT_TRUE(isPdf(dir.file(QStringLiteral("a.pdf"))));
    // A path under directories that do not exist makes saveAsPdf return false and fill error.
    EXPECT_FALSE(printing.saveAsPdf(oneLabel(QStringLiteral("澄岚")),
                                    dir.file(QStringLiteral("no/such/dir/a.pdf")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(CapturingPrintService, RecordsDocumentsAndPrintsOnlyWhenAsked)
{
    CapturingPrintService printing;
    CapturingPrintService::Scope scope(printing);
    int afterPrint = 0;
    const PrintJob job{[] { return oneLabel(QStringLiteral("甲")); }, [&] { ++afterPrint; }};
    // While the Scope is alive, a default PrintService reaches the capturing service, as the
    // after-print counts below show. A plain preview prints nothing.
    PrintService().preview(job);
    EXPECT_EQ(afterPrint, 0);
    // The next preview prints twice, running the after-print step twice: 0 becomes 2.
    printing.printFromNextPreview(2);
    PrintService().preview(job);
    EXPECT_EQ(afterPrint, 2);
    // The cancelled print returns false and skips the after-print step, so afterPrint stays at 2.
    printing.cancelNextPrint();
    EXPECT_FALSE(PrintService().print(job));
    EXPECT_EQ(afterPrint, 2);
    // Both previews are recorded. The two printed documents come from the second preview; the
    // cancelled print adds none.
    ASSERT_EQ(printing.previewed().size(), 2);
    ASSERT_EQ(printing.printed().size(), 2);
    const PrintText* label = printing.printed()[0].findText(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->boxMm.topLeft(), QPointF(20, 30));
}

} // namespace
