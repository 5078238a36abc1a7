#pragma once

#include "paydeduct/payresults.h"
#include "records/paytemplate.h"

#include <QByteArray>
#include <QStringList>

// The failed records of a result file, written back as a customer file that 浏览转化外部文件
// converts through the same template into exactly those records: the clerk corrects them and
// submits them again without typing them anew.

// The failed rows as lines of the customer file: record field k goes to the file's column of the
// template's position k, every column followed by the template's separator, as the conversion
// reads a text line.
QStringList FailedRecordLines(const TResultRows& rows, const TPayTemplate& payTemplate);

// Those lines as the file (GBK, CR LF after each line).
QByteArray FailedRecordsBytes(const QStringList& lines);
