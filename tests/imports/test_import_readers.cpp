/*
 * Runs a table of input cases across a table of import paths and checks that every path reads them
 * alike. For text, each path turns the case's entries into lines in its own layout, and the case
 * turns those lines into bytes in a chosen encoding or with a bad byte. The path's reader then
 * reports an Outcome of accounts, names, amounts and any refusal. For spreadsheets, each path
 * gives the columns and fixed cells its rows need, writeSheet builds an xlsx with libxlsxwriter,
 * and the path's reader imports it. Each combination gets a fresh TestWorld with its data service
 * started, so no state carries over.
 */
#include "batch/batchsheet.h"
#include "batch/batchtext.h"
#include "books/accountfiles.h"
#include "fiscal/certpayfiles.h"
#include "paydeduct/payconvert.h"
#include "paydeduct/payresults.h"
#include "platform/gbk.h"
#include "queries/browsefiles.h"
#include "records/amounts.h"
#include "shell/recordset.h"
#include "support/testworld.h"

#include <QFile>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <functional>
#include <variant>

// Every import of outside files reads through the one text-file reader and the one spreadsheet
// cell rule. One table of cases runs over one table of import paths: each path writes the case's
// entries in its own file layout, imports the file, and says which accounts, names and amounts it
// read, or why it refused the file.

namespace {

using namespace Qt::StringLiterals;

// Field texts as they are written into a file, before any reading.
struct Entry
{
    QString account;
    QString name;
    QString amount;
};

// Accounts and names grow by one item per row read. Amounts stay empty on paths that read no
// amount.
struct Outcome
{
    QStringList accounts;
    QStringList names;
    QList<Currency> amounts;
    QString refusal; // what the clerk is told; empty when the file was taken
};

// ---- Text files ------------------------------------------------------------------------------

// A path's lines for the entries (as text) and how it reads the file's bytes.
struct TextPath
{
    const char* what;
    // Builds the path's own line layout from the entries; the case decides how those lines become
    // bytes.
    std::function<QStringList(const QList<Entry>&)> lines;
    // Reads the bytes the way that import does, first writing them to a file where the reader
    // takes a path.
    std::function<Outcome(const QByteArray& bytes, TestWorld& world)> read;
};

QString joinFields(QStringList fields)
{
    return fields.join(u'|');
}

// Lines of count fields, "x" but for the account, the name and the amount at the given places.
QStringList placedLines(const QList<Entry>& entries, int count, int account, int name, int amount)
{
    QStringList lines;
    for (const Entry& e : entries) {
        // Field indexes are 0-based: the fiscal text layout has 21 fields, with the account at
        // index 4, the name at 5 and the amount at 18.
        QStringList fields(count, u"x"_s);
        fields[account] = e.account;
        fields[name] = e.name;
        fields[amount] = e.amount;
        lines << joinFields(fields);
    }
    return lines;
}

TPayTemplate accountNameAmount()
{
    TPayTemplate t;
    t.Money = u"3"_s;
    // Column numbers are 1-based texts, so for a line account|name|amount| they pick the first
    // three fields.
    t.Columns = {{u"账号"_s, u"1"_s}, {u"户名"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
    return t;
}

QString firstLineProblem(int number, const QString& reason)
{
    // The prefix carries the line or row number in the form the tests below search for, 第%1行.
    return QStringLiteral("第%1行：").arg(number) + reason;
}

// The import questions of each subsystem, stopping at the first refused line or row.
ImportQuestions stopAtFirstRefusal(Outcome& out)
{
    // Records the first refusal and returns false to stop there; the second callback does nothing.
    // out is captured by reference, so the questions must be used while out is alive.
    return {[&out](int number, const FieldProblem& problem) {
                out.refusal = firstLineProblem(number, problem.text());
                return false;
            },
            [] {}};
}

CertPayImportQuestions stopAtFirstFiscalRefusal(Outcome& out)
{
    // Same rule for the fiscal import, whose second callback takes a number and ignores it.
    return {[&out](int number, const QString& reason) {
                out.refusal = firstLineProblem(number, reason);
                return false;
            },
            [](int) {}};
}

void addPayments(Outcome& out, const PaymentList& batch)
{
    for (const TPayMoneyInfo& p : batch) {
        // Batch payments are read back through their payee fields.
        out.accounts << p.Payee.RcvAccNo;
        out.names << p.Payee.RcvAccName;
        out.amounts << p.Money;
    }
}

void addFiscalPayments(Outcome& out, const CertPayments& payments)
{
    for (const TUserInput& p : payments) {
        out.accounts << p.RcvAccNo;
        out.names << p.RcvAccName;
        // An amount that does not parse is kept as a default Currency, so the lists stay aligned
        // row by row.
        out.amounts << Currency::parse(p.Amount).value_or(Currency());
    }
}

// Records of account, name and amount.
void addRecords(Outcome& out, const QStringList& records)
{
    for (const QString& record : records) {
        // value() yields an empty string for a missing field, so a short record still adds one
        // row.
        const QStringList fields = record.split(u'|');
        out.accounts << fields.value(0);
        out.names << fields.value(1);
        out.amounts << Currency::parse(fields.value(2)).value_or(Currency());
    }
}

// A customer file converted whole through the account, name and amount template.
Outcome convertFile(const QString& path)
{
    Outcome out;
    // When the source is refused, the outcome returns with only the refusal set.
    const std::optional<TPaySource> source = ReadPaySource(path, accountNameAmount(), &out.refusal);
    if (!source)
        return out;
    // The whole source is converted. A stop message, if any, becomes the refusal, and records made
    // before the stop are still added.
    const TConvertResult result =
        ConvertSource(*source, accountNameAmount(), FullRange(*source, accountNameAmount()));
    out.refusal = result.stopMessage;
    addRecords(out, result.records);
    return out;
}

const TextPath kTextPaths[] = {
    {"batch text import",
     [](const QList<Entry>& entries) {
         // The batch text layout has 17 fields: payee account at index 4, name at 5, amount at 11,
         // and a trailing empty field that ends the line with a separator.
         QStringList lines;
         for (const Entry& e : entries)
             lines << joinFields({u"001"_s, u"付款单位"_s, u"6222000011112222"_s, u"0110"_s, e.account,
                                  e.name, u"0310"_s, u"澄岚银行"_s, u" "_s, u" "_s, u"1"_s, e.amount, u"01"_s,
                                  u"货款"_s, u" "_s, u" "_s, QString()});
         return lines;
     },
     [](const QByteArray& bytes, TestWorld& world) {
         Outcome out;
         // Decoding happens here, and a refused file is not imported at all, which leaves the
         // model empty.
         const std::vector<NumberedLine> lines = ImportLines(bytes, &out.refusal);
         BatchModel model;
         if (out.refusal.isEmpty())
             ImportTextLines(model, lines, *world.data, stopAtFirstRefusal(out));
         addPayments(out, model.Batch);
         return out;
     }},
    {"fiscal text import", [](const QList<Entry>& entries) { return placedLines(entries, 21, 4, 5, 18); },
     [](const QByteArray& bytes, TestWorld&) {
         Outcome out;
         const std::vector<CertPayLine> lines = CertPayImportLines(bytes, &out.refusal);
         CertPayList list;
         if (out.refusal.isEmpty())
             ImportCertPayLines(list, lines, stopAtFirstFiscalRefusal(out));
         addFiscalPayments(out, list.Payments);
         return out;
     }},
    {"pay-and-deduct conversion",
     [](const QList<Entry>& entries) {
         QStringList lines;
         for (const Entry& e : entries)
             lines << joinFields({e.account, e.name, e.amount, QString()});
         return lines;
     },
     [](const QByteArray& bytes, TestWorld& world) {
         // The conversion reads from a path, so the bytes go into a file in the world's folder
         // first.
         world.dir.write(u"customer.txt"_s, bytes);
         return convertFile(world.dir.file(u"customer.txt"_s));
     }},
    {"pay-and-deduct record file import",
     [](const QList<Entry>& entries) {
         QStringList lines;
         for (const Entry& e : entries)
             lines << joinFields({e.account, e.name, e.amount});
         return lines;
     },
     [](const QByteArray& bytes, TestWorld&) {
         Outcome out;
         // A refused record file yields no lines, so only the refusal is reported.
         addRecords(out, RecordFileLines(bytes, &out.refusal).value_or(QStringList()));
         return out;
     }},
    {"pay-and-deduct result browsing",
     [](const QList<Entry>& entries) {
         QStringList lines;
         for (const Entry& e : entries)
             lines << joinFields({e.account, e.name, e.amount, u"成功"_s, QString()});
         return lines;
     },
     [](const QByteArray& bytes, TestWorld&) {
         Outcome out;
         // Result rows are indexed from 0 here, unlike the template's 1-based column numbers.
         const TPayResults results = ReadPayResults(bytes, accountNameAmount());
         out.refusal = results.unreadable;
         for (qsizetype r = 0; r < results.rows.size(); ++r) {
             out.accounts << results.rows.cell(r, 0).toString();
             out.names << results.rows.cell(r, 1).toString();
             out.amounts << ResultAmount(results.rows.cell(r, 2)).value_or(Currency());
         }
         return out;
     }},
    {"offline flow browsing", [](const QList<Entry>& entries) { return placedLines(entries, 22, 2, 1, 4); },
     [](const QByteArray& bytes, TestWorld&) {
         Outcome out;
         TRecordSet set;
         const TBrowseLoad load = ParseBrowseBytes(TBrowseKind::Deal, bytes, set);
         // Rows already in the set are still read back when loading fails.
         if (!load.Ok)
             out.refusal = load.ShownText();
         for (int r = 0; r < set.RecordCount(); ++r) {
             out.names << set.RecordText(r, 1);
             out.accounts << set.RecordText(r, 2);
             out.amounts << Currency::parse(set.RecordText(r, 4)).value_or(Currency());
         }
         return out;
     }},
    {"payer book import (the bank's account list)",
     [](const QList<Entry>& entries) {
         // The declaration names GB2312 while the case decides the actual bytes. No amounts are
         // written, so this path reports none.
         QStringList lines{u"<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>"_s,
                           u"<AccountList>"_s};
         for (const Entry& e : entries)
             lines << u"<PayerList><PayAccNo>"_s + e.account + u"</PayAccNo><PayAccName>"_s + e.name +
                          u"</PayAccName></PayerList>"_s;
         lines << u"</AccountList>"_s;
         return lines;
     },
     [](const QByteArray& bytes, TestWorld& world) {
         Outcome out;
         world.dir.write(u"accounts.txt"_s, bytes);
         for (const TPayerInfo& payer : ReadPayerFile(world.dir.file(u"accounts.txt"_s), &out.refusal)) {
             out.accounts << payer.PayAccNo;
             out.names << payer.PayAccName;
         }
         return out;
     }},
};

// A case turns the path's lines into the file's bytes.
struct TextCase
{
    const char* what;
    QList<Entry> entries;
    std::function<QByteArray(const QStringList& lines)> bytes;
    // The 1-based line number that the refusal must name.
    int refusedLine = 0; // 0: every entry reads back as written
};

QByteArray gbkLines(const QStringList& lines)
{
    // Every line, the last included, ends in CRLF.
    return Gbk::encode(QString(lines.join(u"\r\n"_s) + u"\r\n"_s));
}

const QList<Entry> kGbkAlsoUtf8 = {{u"6222000011110001"_s, u"山水实业"_s, u"100.00"_s},
                                   {u"6222000011110002"_s, u"同志"_s, u"20.50"_s}};
const QList<Entry> kPlain = {{u"6222000011110003"_s, u"李红"_s, u"1.00"_s},
                             {u"6222000011110004"_s, u"张三"_s, u"2.00"_s}};

// The cases vary encoding and line ends: the unmarked UTF-8 case uses bare LF with no final
// newline, while the marked one starts with the UTF-8 byte order mark and uses CRLF.
const TextCase kTextCases[] = {
    {"GBK whose bytes are also valid UTF-8", kGbkAlsoUtf8, gbkLines},
    {"UTF-8 without a mark", kPlain, [](const QStringList& lines) { return lines.join(u'\n').toUtf8(); }},
    {"UTF-8 with a mark", kPlain,
     [](const QStringList& lines) -> QByteArray { return "\xEF\xBB\xBF" + lines.join(u"\r\n"_s).toUtf8(); }},
    {"a lone GBK lead byte on line 2", kPlain,
     [](const QStringList& lines) -> QByteArray {
         return Gbk::encode(QString(lines.first() + u"\r\n"_s)) + "\xB0\r\n" +
                Gbk::encode(lines.mid(1).join(u"\r\n"_s));
     },
     2},
};

TEST(ImportReaders, TextFilesReadTheSameOnEveryPath)
{
    for (const TextPath& path : kTextPaths) {
        for (const TextCase& c : kTextCases) {
            SCOPED_TRACE(std::string(path.what) + ": " + c.what);
            TestWorld world;
            world.startDataService();
            // path.lines gives the layout, c.bytes the encoding, and path.read the result.
            const Outcome out = path.read(c.bytes(path.lines(c.entries)), world);
            // For a refused case, the only check is that the refusal names the expected line.
            if (c.refusedLine) {
                EXPECT_TRUE(out.refusal.contains(QStringLiteral("第%1行").arg(c.refusedLine)))
                    << out.refusal.toStdString();
                continue;
            }
            // Only names are compared: they are the fields whose bytes change with the encoding,
            // and every path, the payer book included, reports them.
            EXPECT_EQ(out.refusal, QString());
            QStringList names;
            for (const Entry& e : c.entries)
                names << e.name;
            EXPECT_EQ(out.names, names);
        }
    }
}

// ---- Spreadsheets ------------------------------------------------------------------------------

// A cell of a case's sheet: text, or a number as a spreadsheet program stores it.
using Cell = std::variant<QString, double>;

struct SheetEntry
{
    Cell account;
    Cell name;
    Cell amount;
};

struct SheetPath
{
    const char* what;
    // The 1-based columns of the account, the name and the amount (0: the path has no amount), and
    // the row the first entry goes in.
    int accountColumn;
    int nameColumn;
    int amountColumn;
    // Entries fill consecutive rows starting here; no path below has a header row.
    int firstRow;
    // Other cells a row needs to be taken.
    QList<std::pair<int, QString>> fixedCells;
    std::function<Outcome(const QString& path, TestWorld& world)> read;
};

// The payer and payee books have amount column 0, so no amount is written or checked for them.
const SheetPath kSheetPaths[] = {
    {"batch spreadsheet import",
     5,
     6,
     12,
     1,
     {{1, u"001"_s}, {2, u"付款单位"_s}, {3, u"6222000011112222"_s}, {11, u"1"_s}, {14, u"货款"_s}},
     [](const QString& path, TestWorld& world) {
         Outcome out;
         BatchModel model;
         if (const std::optional<SheetData> sheet = ReadSheet(path, 1, &out.refusal))
             ImportSheetRows(model, *sheet, *world.data, stopAtFirstRefusal(out));
         addPayments(out, model.Batch);
         return out;
     }},
    {"payer book spreadsheet import",
     1,
     2,
     0,
     1,
     {},
     [](const QString& path, TestWorld&) {
         Outcome out;
         for (const TPayerInfo& payer : ReadPayerFile(path, &out.refusal)) {
             out.accounts << payer.PayAccNo;
             out.names << payer.PayAccName;
         }
         return out;
     }},
    {"payee book spreadsheet import",
     1,
     2,
     0,
     1,
     {},
     [](const QString& path, TestWorld& world) {
         Outcome out;
         for (const TPayeeInfo& payee : ReadPayeeFile(*world.data, path, PayeeConfig, &out.refusal)) {
             out.accounts << payee.RcvAccNo;
             out.names << payee.RcvAccName;
         }
         return out;
     }},
    {"pay-and-deduct spreadsheet conversion",
     1,
     2,
     3,
     1,
     {},
     [](const QString& path, TestWorld&) { return convertFile(path); }},
    {"fiscal spreadsheet import",
     5,
     6,
     19,
     1,
     {{1, u"001"_s},
      {2, u"6222000011112222"_s},
      {3, u"付款单位"_s},
      {4, u"1"_s},
      {7, u"银行"_s},
      {8, u"银行"_s},
      {10, u"1"_s},
      {11, u"2"_s},
      {12, u"3"_s},
      {13, u"4"_s},
      {14, u"5"_s},
      {17, u"用途"_s}},
     [](const QString& path, TestWorld&) {
         Outcome out;
         CertPayList list;
         if (const std::optional<SheetData> sheet = ReadSheet(path, 1, &out.refusal))
             ImportCertPayRows(list, CertPaySheetImportRows(*sheet), stopAtFirstFiscalRefusal(out));
         addFiscalPayments(out, list.Payments);
         return out;
     }},
};

struct SheetCase
{
    const char* what;
    QList<SheetEntry> entries;
    // What reads back: the accounts and amounts (as texts), or the refusal's reason.
    QStringList accounts;
    QStringList amounts;
    // Empty when the sheet must be taken; otherwise a text the refusal must contain.
    QString refusedReason;
};

// These doubles are stored as saved formula values. 0.1 + 0.2 is 0.30000000000000004 but must read
// as 0.3; likewise 19.990000000000002 must read as 19.99 and 110.00000000000001 as 110, the way
// the sheet shows them.
const SheetCase kSheetCases[] = {
    {"formula amounts read as the sheet shows them",
     {{u"6222000011110001"_s, u"甲"_s, 0.1 + 0.2},
      {u"6222000011110002"_s, u"乙"_s, 19.990000000000002},
      {u"6222000011110003"_s, u"丙"_s, 110.00000000000001}},
     {u"6222000011110001"_s, u"6222000011110002"_s, u"6222000011110003"_s},
     {u"0.3"_s, u"19.99"_s, u"110"_s},
     {}},
    {"an account of 15 digits in a number cell",
     {{622202020011223.0, u"甲"_s, u"10"_s}},
     {u"622202020011223"_s},
     {u"10"_s},
     {}},
    {"an account of 19 digits in a number cell",
     {{u"6222000011110001"_s, u"甲"_s, u"10"_s}, {6222020200112230446.0, u"乙"_s, u"20"_s}},
     {},
     {},
     u"是数字格式，超过15位的数字已被表格截断，请把该列设为文本后重新输入"_s},
    {"a fraction in an account cell",
     {{u"6222000011110001"_s, u"甲"_s, u"10"_s}, {6222.5, u"乙"_s, u"20"_s}},
     {},
     {},
     u"是数字格式，含有小数，请把该列设为文本后重新输入"_s},
};

void writeCell(lxw_worksheet* sheet, int row, int column, const Cell& cell)
{
    // Numbers go in as a formula whose text would evaluate to 0 but whose saved value is the
    // number. A reader that returns the case's number has therefore used the saved value.
    if (const double* number = std::get_if<double>(&cell)) {
        // A formula with its saved value: what a spreadsheet program stores for =0.1+0.2.
        worksheet_write_formula_num(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), "=0+0", nullptr,
                                    *number);
        return;
    }
    // Text cells are written as UTF-8 strings. Rows and columns arrive 1-based and are shifted to
    // libxlsxwriter's 0-based indexes.
    const QByteArray text = std::get<QString>(cell).toUtf8();
    worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), text.constData(), nullptr);
}

bool writeSheet(const QString& file, const SheetPath& path, const QList<SheetEntry>& entries)
{
    // The file name is converted to the local file-system encoding for the C library.
    const QByteArray name = QFile::encodeName(file);
    lxw_workbook* book = workbook_new(name.constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // Row i of the sheet is firstRow + i, so with firstRow 1 the second entry lands on row 2.
    for (int i = 0; i < entries.size(); ++i) {
        const int row = path.firstRow + i;
        // Fixed cells are texts and convert to the text kind of Cell.
        for (const auto& [column, text] : path.fixedCells)
            writeCell(sheet, row, column, text);
        writeCell(sheet, row, path.accountColumn, entries[i].account);
        writeCell(sheet, row, path.nameColumn, entries[i].name);
        if (path.amountColumn)
            writeCell(sheet, row, path.amountColumn, entries[i].amount);
    }
    // libxlsxwriter writes the file on close, so success is only known here.
    return workbook_close(book) == LXW_NO_ERROR;
}

TEST(ImportReaders, SpreadsheetNumbersReadTheSameOnEveryPath)
{
    for (const SheetPath& path : kSheetPaths) {
        for (const SheetCase& c : kSheetCases) {
            SCOPED_TRACE(std::string(path.what) + ": " + c.what);
            TestWorld world;
            world.startDataService();
            // An xlsx name, matching the format writeSheet produces.
            const QString file = world.dir.file(u"customer.xlsx"_s);
            ASSERT_TRUE(writeSheet(file, path, c.entries));
            const Outcome out = path.read(file, world);
            // Each refused case puts its bad account in the second entry, so the refusal must name
            // row firstRow + 1 and the account field.
            if (!c.refusedReason.isEmpty()) {
                // Named by row and column: the second entry's row, the account column's field.
                EXPECT_TRUE(out.refusal.contains(QStringLiteral("第%1行").arg(path.firstRow + 1)))
                    << out.refusal.toStdString();
                EXPECT_TRUE(out.refusal.contains(u"账号"_s)) << out.refusal.toStdString();
                EXPECT_TRUE(out.refusal.contains(c.refusedReason)) << out.refusal.toStdString();
                // This is the 19-digit account with every digit after its first 15 turned to zero;
                // it must not come through as an account.
                EXPECT_FALSE(out.accounts.contains(u"6222020200112230000"_s));
                continue;
            }
            EXPECT_EQ(out.refusal, QString());
            EXPECT_EQ(out.accounts, c.accounts);
            // Paths without an amount column stop after checking the accounts.
            if (!path.amountColumn)
                continue;
            QList<Currency> amounts;
            for (const QString& amount : c.amounts)
                amounts << *Currency::parse(amount);
            EXPECT_EQ(out.amounts, amounts);
        }
    }
}

} // namespace
