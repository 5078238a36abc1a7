#pragma once

#include "platform/printservice.h"

class QPrinter;
class QWidget;

// Printing through Qt: the printer dialog, a preview window from which the clerk may print, and
// PDF files. A PDF file chosen as the printer counts as a print.
class QtPrintService : public PrintingService
{
public:
    QtPrintService();
    bool print(const PrintJob& job) override;
    void preview(const PrintJob& job) override;
    bool saveAsPdf(const PrintDocument& document, const QString& path, QString* error = nullptr) override;

protected:
    // The printer dialog; false when cancelled. Tests choose a PDF file here instead.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent);

private:
    bool printTo(QPrinter& printer, const PrintDocument& document);
    bool printFrom(const PrintJob& job, QWidget* parent);
};
