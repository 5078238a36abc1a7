/*
 * Runs the browse command for flow (Deal) and detail files: with `template` it writes the export
 * template and stops; otherwise it takes --encoding, then readOptions parses the kind, the file
 * and option pairs. The file is first listed to stdout as it is read; only when --pdf or --export
 * is given is it read again, whole, into a TRecordSet. That set goes to the voucher writer and
 * then to the spreadsheet export.
 */
#include "cli/commands.h"
#include "queries/browsefiles.h"
#include "queries/histralist.h"
#include "shell/datadir.h"
#include "shell/recordset.h"

namespace {

int usage()
{
    PrintErr(
        QStringLiteral("用法: chenglan-cli browse flow|detail 文件 [--encoding gbk|utf-8] [--pdf 输出.pdf "
                       "--rows 3,7,12] [--export 输出.xls|输出.xlsx [--data-dir 目录]]"));
    PrintErr(QStringLiteral("      chenglan-cli browse template 输出.xlt"));
    return 2;
}

struct Options
{
    TBrowseKind kind = TBrowseKind::Deal;
    QString file;
    QString pdf;
    QString rows;
    QString exportTo;
    QString dataDir;
};

std::optional<Options> readOptions(const QStringList& arguments)
{
    QStringList rest;
    Options options;
    // The data directory is taken from the arguments first; rest holds what is parsed below: the
    // kind, the file, then name-value pairs.
    options.dataDir = DataDirFromArguments(arguments, &rest);
    if (rest.size() < 2 || (rest[0] != u"flow" && rest[0] != u"detail"))
        return std::nullopt;
    options.kind = rest[0] == u"flow" ? TBrowseKind::Deal : TBrowseKind::Detail;
    options.file = rest[1];
    // Options come as pairs from index 2, so "detail a.txt --pdf o.pdf --rows 3" reads --pdf at 2
    // and --rows at 4; a name with no value after it refuses the arguments.
    for (qsizetype i = 2; i < rest.size(); i += 2) {
        if (i + 1 >= rest.size())
            return std::nullopt;
        const QString& value = rest[i + 1];
        if (rest[i] == u"--pdf")
            options.pdf = value;
        else if (rest[i] == u"--rows")
            options.rows = value;
        else if (rest[i] == u"--export")
            options.exportTo = value;
        else
            return std::nullopt;
    }
    // --pdf and --rows are given together or not at all.
    if (options.pdf.isEmpty() != options.rows.isEmpty())
        return std::nullopt;
    return options;
}

int exportRecords(const Options& options, const TRecordSet& set)
{
    const QString templatePath = options.dataDir + QStringLiteral("/param/") + HisTraListTemplateName;
    const THisTraListExport result =
        ExportHisTraList(set, LastOwnAccount(set), LastOwnAccountName(set), templatePath, options.exportTo);
    if (!result.Ok) {
        PrintErr(result.Message);
        return 1;
    }
    return 0;
}

int writeTemplate(const QStringList& arguments)
{
    if (arguments.size() != 2)
        return usage();
    QString error;
    if (!WriteHisTraListTemplate(arguments[1], &error)) {
        PrintErr(error);
        return 1;
    }
    return 0;
}

} // namespace

int RunBrowse(const QStringList& arguments, BrowseVoucherWriter writeVouchers)
{
    if (!arguments.isEmpty() && arguments[0] == u"template")
        return writeTemplate(arguments);
    QStringList rest = arguments;
    const std::optional<TextEncoding> encoding = TakeEncodingOption(rest);
    if (!encoding)
        return 2;
    const std::optional<Options> options = readOptions(rest);
    if (!options)
        return usage();
    // Flow files have no export: --export with flow is refused with the usage.
    if (options->kind == TBrowseKind::Deal && !options->exportTo.isEmpty())
        return usage();
    // LaunchBrowse passes a null writer only when --pdf is absent, and the drawing program passes
    // WriteBrowseVouchers.
    Q_ASSERT(options->pdf.isEmpty() || writeVouchers);

    // Listed from the file as it is read: a file of many records prints without being held.
    const TBrowseLoad listed = ListBrowseFile(options->kind, options->file, *encoding, WriteOut);
    if (!listed.Ok) {
        PrintErr(listed.ShownText());
        return 2;
    }
    if (options->pdf.isEmpty() && options->exportTo.isEmpty())
        return 0;
    TRecordSet set;
    const TBrowseLoad load = LoadBrowseFile(options->kind, options->file, set, *encoding);
    if (!load.Ok) {
        PrintErr(load.ShownText());
        return 2;
    }
    // A failing voucher writer returns its code before any export is tried.
    if (!options->pdf.isEmpty()) {
        if (const int code = writeVouchers(options->kind, set, options->pdf, options->rows))
            return code;
    }
    if (!options->exportTo.isEmpty())
        return exportRecords(*options, set);
    return 0;
}
