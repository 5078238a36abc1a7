#pragma once

#include "platform/printservice.h"
#include "platform/qtprintservice.h"

#include <QList>
#include <QStringList>

#include <deque>

// The print service of the tests: nothing reaches a printer or a window; every document that
// would be printed, previewed or saved is kept with its pages, texts and positions. A print
// succeeds unless a refusal was queued (the clerk cancelling the printer dialog); a preview
// closes at once unless prints from it were queued.
//
//     CapturingPrintService printing;
//     CapturingPrintService::Scope scope(printing);
//     printing.printFromNextPreview(2);
class CapturingPrintService final : public PrintingService
{
public:
    class Scope
    {
    public:
        explicit Scope(PrintingService& service) { SetPrintService(&service); }
        ~Scope() { SetPrintService(nullptr); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    void cancelNextPrint() { m_printAnswers.push_back(false); }
    // The clerk prints this often from the next preview before closing it.
    void printFromNextPreview(int times) { m_previewPrints.push_back(times); }

    const QList<PrintDocument>& printed() const { return m_printed; }
    const QList<PrintDocument>& previewed() const { return m_previewed; }
    const QStringList& savedPdfs() const { return m_savedPdfs; }
    int afterPrintRuns() const { return m_afterPrintRuns; }
    void clear();

    bool print(const PrintJob& job) override;
    void preview(const PrintJob& job) override;
    bool saveAsPdf(const PrintDocument& document, const QString& path, QString* error = nullptr) override;

private:
    std::deque<bool> m_printAnswers;
    std::deque<int> m_previewPrints;
    QList<PrintDocument> m_printed;
    QList<PrintDocument> m_previewed;
    QStringList m_savedPdfs;
    int m_afterPrintRuns = 0;
};

// The real Qt service with a PDF file chosen as the printer in place of the printer dialog:
// prints land in the file, and count as prints.
class PdfPrinterService final : public QtPrintService
{
public:
    explicit PdfPrinterService(QString pdfPath) : m_pdfPath(std::move(pdfPath)) {}
    int printerChoices() const { return m_choices; }

protected:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override;

private:
    QString m_pdfPath;
    int m_choices = 0;
};
