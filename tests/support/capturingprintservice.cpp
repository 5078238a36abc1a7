/*
 * Records print, preview and PDF jobs in lists instead of printing them. Queues filled beforehand
 * by the test decide whether each print is accepted and how many prints each preview makes.
 */
#include "support/capturingprintservice.h"

#include "platform/printpainter.h"

#include <QPrinter>

void CapturingPrintService::clear()
{
    m_printed.clear();
    m_previewed.clear();
    m_savedPdfs.clear();
    m_afterPrintRuns = 0;
}

bool CapturingPrintService::print(const PrintJob& job)
{
    // With no answer queued the print is accepted. A refusal uses up one answer, records nothing
    // and skips afterPrint.
    const bool accepted = m_printAnswers.empty() || m_printAnswers.front();
    if (!m_printAnswers.empty())
        m_printAnswers.pop_front();
    if (!accepted)
        return false;
    m_printed.append(job.document());
    if (job.afterPrint) {
        ++m_afterPrintRuns;
        job.afterPrint();
    }
    return true;
}

void CapturingPrintService::preview(const PrintJob& job)
{
    m_previewed.append(job.document());
    int prints = 0;
    if (!m_previewPrints.empty()) {
        prints = m_previewPrints.front();
        m_previewPrints.pop_front();
    }
    // Prints from a preview go through print, so they use up queued refusals too.
    for (int i = 0; i < prints; ++i)
        print(job);
}

bool CapturingPrintService::saveAsPdf(const PrintDocument& document, const QString& path, QString* error)
{
    m_savedPdfs.append(path);
    // Writes a real PDF file as well as recording its path.
    return SavePdfFile(document, path, error);
}

bool PdfPrinterService::choosePrinter(QPrinter& printer, QWidget*)
{
    // Counts each choice and sends the output to the PDF file, so no printer dialog opens.
    ++m_choices;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdfPath);
    return true;
}
