/*
 * Runs table-driven conversions: each folder under the golden directory becomes one parameterised
 * test. Each test parses the template, reads one or two customer files and converts each over a
 * range the options may change. It then compares the joined export, the refusal and the
 * dropped-rows message with the expected files. Text inputs are also converted line by line to
 * show the streaming path agrees with reading the file whole, and a second test checks that
 * agreement on hand-made bytes.
 */
#include "paydeduct/payconvert.h"
#include "paydeduct/recordline.h"
#include "platform/gbk.h"
#include "support/tempdir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <limits>

// Each folder under golden/ is one conversion: template.xml, the customer file (input.txt, or
// input.tsv made into a workbook named by "sheet-name" in options, "\n" in a cell standing for a
// line break), optional input2.txt converted after it, and what must come out: expected.txt (the
// exported file), expected-message.txt (the refusal) and expected-dropped.txt. The folders are
// UTF-8 for reading; the files the program sees are made GBK here.

namespace {

using namespace Qt::StringLiterals;

const QString kGoldenDir = QStringLiteral(CHENGLAN_SOURCE_DIR "/tests/paydeduct/golden");

QString readText(const QString& path)
{
    QFile file(path);
    // A missing file gives an empty string, so an absent expected-message.txt or
    // expected-dropped.txt means no refusal or no dropped rows are expected.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool exists(const QString& path)
{
    return QFile::exists(path);
}

QMap<QString, QString> readOptions(const QString& path)
{
    QMap<QString, QString> options;
    for (const QString& line : readText(path).split(u'\n', Qt::SkipEmptyParts)) {
        // A line without '=' gives -1 here, so left(-1) and mid(0) both yield the whole line, as
        // key and as value; a missing options file gives an empty map.
        const qsizetype equals = line.indexOf(u'=');
        options.insert(line.left(equals), line.mid(equals + 1));
    }
    return options;
}

std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    for (const QString& name : QDir(kGoldenDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        names.push_back(name.toStdString());
    return names;
}

class ConvertGolden : public ::testing::TestWithParam<std::string>
{
protected:
    QString caseFile(const QString& name) const
    {
        return kGoldenDir + u'/' + QString::fromStdString(GetParam()) + u'/' + name;
    }

    // The customer file as the clerk would hand it over.
    QString customerFile(const QString& inputName, const QMap<QString, QString>& options) const
    {
        // Text inputs are re-encoded from UTF-8 to GBK; anything else is read as tab-separated
        // rows and written to a workbook named by the sheet-name option.
        if (inputName.endsWith(u".txt")) {
            dir.write(inputName, Gbk::encode(readText(caseFile(inputName))));
            return dir.file(inputName);
        }
        QList<QStringList> rows;
        for (const QString& line : readText(caseFile(inputName)).split(u'\n', Qt::SkipEmptyParts)) {
            QStringList cells = line.split(u'\t');
            for (QString& cell : cells)
                cell.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
            rows.append(cells);
        }
        const QString path = dir.file(options.value(QStringLiteral("sheet-name")));
        EXPECT_TRUE(WriteWorkbook(path, rows));
        return path;
    }

    // A text file converted as it is read gives the same records, or the same refusal.
    void expectSameAsRead(const QString& input, const TPayTemplate& payTemplate, TConvertRange range,
                          const TPaySource& source, const TConvertResult& read) const
    {
        SCOPED_TRACE("converted as it is read");
        // The streamed conversion knows no row count in advance, so a range reaching the last row
        // is widened to the int maximum, the same form the second test uses for reading to the
        // end.
        if (range.last == source.rowCount())
            range.last = std::numeric_limits<int>::max();
        QStringList records;
        const TTextConversion streamed =
            ConvertTextFile(dir.file(input), payTemplate, range, TextEncoding::Guess,
                            [&](QStringView record) { records.append(record.toString()); });
        EXPECT_TRUE(streamed.unreadable.isEmpty());
        EXPECT_EQ(streamed.rowCount, source.rowCount());
        EXPECT_EQ(streamed.stopMessage, read.stopMessage);
        EXPECT_EQ(streamed.stopRow, read.stopRow);
        // Records are compared only on success, since a refused conversion has none to match.
        if (read.ok()) {
            EXPECT_EQ(records, read.records);
        }
    }

    TempDataDir dir;
};

} // namespace

TEST_P(ConvertGolden, Case)
{
    QFile templateFile(caseFile(QStringLiteral("template.xml")));
    ASSERT_TRUE(templateFile.open(QIODevice::ReadOnly));
    QString message;
    const std::optional<TPayTemplate> payTemplate =
        ParsePayTemplateForUse(Gbk::encode(QString::fromUtf8(templateFile.readAll())), &message);
    ASSERT_TRUE(payTemplate) << message.toStdString();

    const QMap<QString, QString> options = readOptions(caseFile(QStringLiteral("options")));
    QStringList inputs{exists(caseFile(QStringLiteral("input.txt"))) ? QStringLiteral("input.txt")
                                                                     : QStringLiteral("input.tsv")};
    if (exists(caseFile(QStringLiteral("input2.txt"))))
        inputs.append(QStringLiteral("input2.txt"));

    QStringList records;
    QList<int> dropped;
    QString stopMessage;
    for (const QString& input : inputs) {
        QString error;
        const std::optional<TPaySource> source =
            ReadPaySource(customerFile(input, options), *payTemplate, &error);
        ASSERT_TRUE(source) << error.toStdString();
        // Absent option keys fall back to the full range's own first row, last row and separator,
        // passed as the default to value.
        TConvertRange range = FullRange(*source, *payTemplate);
        range.first = options.value(QStringLiteral("first"), QString::number(range.first)).toInt();
        range.last = options.value(QStringLiteral("last"), QString::number(range.last)).toInt();
        range.fileSeparator = options.value(QStringLiteral("sep"), range.fileSeparator);
        const TConvertResult result = ConvertSource(*source, *payTemplate, range);
        if (source->kind == PayFileKind::Text)
            expectSameAsRead(input, *payTemplate, range, *source, result);
        // A refusal ends the loop, so input2.txt is never converted after a refused first file.
        if (!result.ok()) {
            EXPECT_TRUE(result.records.isEmpty()) << "a refused file adds nothing";
            stopMessage = result.stopMessage;
            break;
        }
        // Both inputs accumulate, so expected.txt holds the export of the two files together.
        records += result.records;
        dropped += result.droppedRows;
    }

    EXPECT_EQ(stopMessage, readText(caseFile(QStringLiteral("expected-message.txt"))));
    EXPECT_EQ(DroppedRowsMessage(dropped), readText(caseFile(QStringLiteral("expected-dropped.txt"))));
    const std::optional<QByteArray> exported =
        ExportTextBytes(records, payTemplate->separator(), payTemplate->addsEndSign());
    ASSERT_TRUE(exported);
    EXPECT_EQ(Gbk::decode(*exported), readText(caseFile(QStringLiteral("expected.txt"))));
}

INSTANTIATE_TEST_SUITE_P(PayDeduct, ConvertGolden, ::testing::ValuesIn(caseNames()),
                         [](const auto& testCase) {
                             std::string name = testCase.param;
                             // gtest parameter names may hold only letters, digits and
                             // underscores.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Where reading a line at a time could part from reading the file whole: blank lines before, inside
// and after the range and at the end, a refused row before an unreadable line, a range past the end.
TEST(ConvertTextAsRead, SameRecordsAndRefusalsAsTheFileReadWhole)
{
    TPayTemplate payTemplate;
    payTemplate.Money = u"2"_s;
    payTemplate.Columns = {{u"姓名"_s, u"2"_s}, {u"金额"_s, u"1"_s}};
    struct Case
    {
        QByteArray bytes;
        int first;
        int last; // 0: to the end
    };
    // Rows 1, 3 and 5 hold data and rows 2, 4, 6 and 7 are blank or spaces, so ranges from 5, 6
    // and 9 start on data, on the blank tail and past the last row.
    const QByteArray lines = Gbk::encode(u"10|東方|\r\n  \r\n20|李四|\r\n\r\n30|王五|\r\n \r\n\r\n"_s);
    const Case cases[] = {
        {lines, 1, 0},
        {lines, 3, 0},
        {lines, 1, 1},
        {lines, 3, 3},
        {lines, 5, 0},
        {lines, 6, 0},
        {lines, 9, 0},
        {Gbk::encode(u"10|東方|\r\nx|李四|\r\n"_s) + "\xB0\r\n", 1, 0},
        {Gbk::encode(u"10|東方|\r\nx|李四|\r\n"_s), 1, 0},
        {"\r\n\r\n", 1, 0},
        {"", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString() + " from " + std::to_string(c.first) + " to " +
                     std::to_string(c.last));
        const TPaySource whole = TextSource(c.bytes);
        TConvertRange range = FullRange(whole, payTemplate);
        range.first = c.first;
        // The whole-file conversion keeps the full range's last row for 0, while the streamed one
        // below gets the int maximum, as expectSameAsRead does.
        range.last = c.last ? c.last : range.last;
        const TConvertResult read = ConvertSource(whole, payTemplate, range);
        range.last = c.last ? c.last : std::numeric_limits<int>::max();
        QStringList records;
        const TTextConversion streamed =
            ConvertTextBytes(c.bytes, payTemplate, range, TextEncoding::Guess,
                             [&](QStringView record) { records.append(record.toString()); });
        EXPECT_EQ(streamed.unreadable, whole.unreadable);
        EXPECT_EQ(streamed.rowCount, whole.rowCount());
        // With an unreadable line only it and the row count are compared; the stop message and
        // records go unchecked.
        if (!whole.unreadable.isEmpty())
            continue;
        EXPECT_EQ(streamed.stopMessage, read.stopMessage);
        EXPECT_EQ(streamed.stopRow, read.stopRow);
        if (read.ok()) {
            EXPECT_EQ(records, read.records);
        }
    }
}
