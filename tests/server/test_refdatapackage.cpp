// The reference set in one step: the package read in memory, the preview, the all-or-nothing
// replacement, the way back, and the archives a package must not be.
#include "platform/tararchive.h"
#include "records/branchchoices.h"
#include "records/refdataset.h"
#include "refdatapackagetest.h"
#include "server/refdatapackage.h"
#include "support/clirunner.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kPackageName = QStringLiteral("zhlhh_unload.tar.gz");

QStringList expectedPreview(const QString& folder)
{
    QFile file(RefDataGoldenDir(folder) + QStringLiteral("/preview.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << folder.toStdString();
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Lists every subfolder of the golden root except "base", so each case folder found there becomes
// a preview case without being named in the test.
QStringList packageCases()
{
    QStringList cases = QDir(RefDataGoldenDir({})).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    cases.removeAll(QStringLiteral("base"));
    return cases;
}

// Converts each kind's source in the case folder and stores it at index `size_t(kind)`, the layout
// `TRefDataSet` uses. A kind that fails to convert leaves an empty entry, so the comparison fails
// instead of the helper stopping.
TRefDataSet convertedSet(const QString& folder)
{
    TRefDataSet set;
    for (RefDataKind kind : kRefDataKinds)
        set[std::size_t(kind)] = ConvertRefData(kind, CaseSource(folder, kind)).value_or(QByteArray());
    return set;
}

} // namespace

// One folder per case beside the base set: the package's files that differ from the base, and
// the preview the clerk is shown. The command line's dry run prints the same and writes nothing.
TEST(RefDataPreview, GoldenCases)
{
    const QStringList cases = packageCases();
    // Requiring at least four cases keeps an emptied golden folder from passing with no cases run.
    ASSERT_GE(cases.size(), 4);
    for (const QString& folder : cases) {
        SCOPED_TRACE(folder.toStdString());
        RefDataParam data;
        const QString package = data.package(CasePackage(folder));
        // The snapshot is taken before both the prepare call and the dry run, so the final check
        // covers both of them.
        const auto before = data.snapshot();

        const TRefDataPrepared prepared = PrepareRefDataPackage(package, data.param());
        // An empty `update` means the package was refused, and `refusal` then holds the message
        // that is printed.
        ASSERT_TRUE(prepared.update) << prepared.refusal.toStdString();
        EXPECT_EQ(RefDataPreviewLines(*prepared.update), expectedPreview(folder));
        // The prepared files must equal what converting the case's sources yields, byte for byte
        // per kind.
        EXPECT_EQ(prepared.update->files, convertedSet(folder));

        // The dry run is pointed at the same temporary data folder, so its output and its lack of
        // writes are checked against the same param.
        const CliRun run =
            RunCli({QStringLiteral("refdata"), QStringLiteral("package"), package,
                    QStringLiteral("--dry-run"), QStringLiteral("--data-dir"), data.data.path()});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Split the same way as `expectedPreview`, so the CLI's trailing newline does not make the
        // two lists differ.
        EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts), expectedPreview(folder));
        EXPECT_EQ(data.snapshot(), before) << "a preview writes nothing";
    }
}

// Applying puts all three in place and keeps the three it replaced; the way back puts those back
// byte for byte, and can itself be undone.
TEST(RefDataPackage, AppliesTheSetAndRestoresThePreviousOneByteForByte)
{
    RefDataParam data;
    const TRefDataSet base = CurrentRefDataSet(data.param());
    // A fresh param folder has no previous set, so restore is refused up front with a message and
    // no update.
    EXPECT_FALSE(HasPreviousRefDataSet(data.param()));
    EXPECT_EQ(PrepareRefDataRestore(data.param()).refusal,
              QStringLiteral("没有上次的联行号文件，无法恢复。"));

    const TRefDataPrepared prepared =
        PrepareRefDataPackage(data.package(CasePackage(QStringLiteral("bank-added"))), data.param());
    ASSERT_TRUE(prepared.update);
    bool done = false;
    // `ApplyRefDataUpdate` reports success both through its returned message and through the
    // `done` flag.
    EXPECT_EQ(ApplyRefDataUpdate(*prepared.update, data.param(), &done), QStringLiteral("文件已更新完成！"));
    EXPECT_TRUE(done);
    EXPECT_EQ(CurrentRefDataSet(data.param()), convertedSet(QStringLiteral("bank-added")));
    // This outlet lookup finds an entry only in the bank-added set. It is checked again after the
    // restore, where it must come back empty.
    EXPECT_EQ(LoadOutlets(QStringLiteral("999"), QStringLiteral("2900"), data.param()).size(), 1u);
    ASSERT_TRUE(HasPreviousRefDataSet(data.param()));

    // Restore is prepared like a package. It is an update with per-kind change counts, and here
    // the Bank count shows the one bank the package added being removed.
    const TRefDataPrepared back = PrepareRefDataRestore(data.param());
    ASSERT_TRUE(back.update);
    EXPECT_EQ(back.update->changes[std::size_t(RefDataKind::Bank)].removed, 1);
    EXPECT_EQ(ApplyRefDataUpdate(*back.update, data.param(), &done), QStringLiteral("文件已更新完成！"));
    EXPECT_EQ(CurrentRefDataSet(data.param()), base);
    EXPECT_TRUE(LoadOutlets(QStringLiteral("999"), QStringLiteral("2900"), data.param()).empty());
    // After the restore, the set it replaced becomes the previous one, so each restore swaps the
    // two sets.
    EXPECT_EQ(PreviousRefDataSet(data.param()), convertedSet(QStringLiteral("bank-added")));

    // Restoring again from the command line swaps back: the current set is bank-added once more
    // and the previous set is the base.
    const CliRun run = RunCli({QStringLiteral("refdata"), QStringLiteral("restore"),
                               QStringLiteral("--data-dir"), data.data.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("文件已更新完成！\n")));
    EXPECT_EQ(CurrentRefDataSet(data.param()), convertedSet(QStringLiteral("bank-added")));
    EXPECT_EQ(PreviousRefDataSet(data.param()), base);
}

// Every package the bank could not have sent is refused with a message naming the file, and
// param stays exactly as it was: the first two files of the package are fine in each case.
TEST(RefDataPackage, RefusedPackagesChangeNothing)
{
    // The base set's sources fill the first two members of every case, so a refusal can only come
    // from the third member or from the archive as a whole.
    const QByteArray area = GoldenSource(QStringLiteral("base"), RefDataKind::Area);
    const QByteArray bank = GoldenSource(QStringLiteral("base"), RefDataKind::Bank);
    const QByteArray outlet = GoldenSource(QStringLiteral("base"), RefDataKind::Outlet);
    // Builds a gzip-compressed tar of `AREACODE.TXT` and `OTHERBANKCODE.TXT` followed by whatever
    // members the case adds; an empty list leaves `UBANKCODE.TXT` out.
    const auto package = [&](std::vector<TarMember> third) {
        std::vector<TarMember> members{{"AREACODE.TXT", area}, {"OTHERBANKCODE.TXT", bank}};
        members.insert(members.end(), third.begin(), third.end());
        return TarGz(members);
    };
    QByteArray corrupted = package({{"UBANKCODE.TXT", outlet}});
    // Inverts every bit of the middle byte of the compressed package, so decompression fails and
    // the whole package is refused rather than one file.
    corrupted[corrupted.size() / 2] = char(~corrupted[corrupted.size() / 2]);
    // The uncompressed tar is kept for the truncation case. Dropping 1024 + 400 bytes from its end
    // removes the two 512-byte end blocks and 400 more, so the archive ends inside the last
    // member's blocks.
    const QByteArray whole =
        TarBytes({{"AREACODE.TXT", area}, {"OTHERBANKCODE.TXT", bank}, {"UBANKCODE.TXT", outlet}});
    // Every refusal message ends with this same suffix.
    const QString retry = QStringLiteral("请重新下载更新文件！");
    const struct
    {
        const char* what;
        QByteArray archive;
        QString message;
    } cases[] = {
        {"third file missing", package({}), QStringLiteral("压缩包中没有 UBANKCODE.TXT，") + retry},
        {"a line short of a field",
         package({{"UBANKCODE.TXT", outlet + Gbk::encode(u"102|1000|工商银行|\r\n")}}),
         QStringLiteral("UBANKCODE.TXT 第 5 行字段个数不对，文件格式有误，") + retry},
        {"a control character", package({{"UBANKCODE.TXT", Gbk::encode(u"102|1000|工商\x01银行|1021|\r\n")}}),
         QStringLiteral("UBANKCODE.TXT 第 1 行含有控制字符，文件格式有误，") + retry},
        {"no records", package({{"UBANKCODE.TXT", "\r\n"}}),
         QStringLiteral("UBANKCODE.TXT 中没有记录，更新后列表将为空，") + retry},
        {"a link in its place", package({{"UBANKCODE.TXT", {}, '2', "/etc/passwd"}}),
         QStringLiteral("压缩包中的 UBANKCODE.TXT 不是普通文件，") + retry},
        {"a directory in its place", package({{"x/UBANKCODE.TXT/", {}, '5'}}),
         QStringLiteral("压缩包中的 UBANKCODE.TXT 不是普通文件，") + retry},
        {"twice", package({{"a/UBANKCODE.TXT", outlet}, {"b/ubankcode.txt", outlet}}),
         QStringLiteral("压缩包中有多个 UBANKCODE.TXT，") + retry},
        {"cut short inside it", Gzip(whole.left(whole.size() - 1024 - 400)),
         QStringLiteral("压缩包中的 UBANKCODE.TXT 已损坏，") + retry},
        {"a size of 200 MB in its header", package({{"UBANKCODE.TXT", outlet, '0', {}, 200LL << 20}}),
         QStringLiteral("压缩包中的 UBANKCODE.TXT 过大，") + retry},
        {"another member of 300 MB before it", package({{"padding.bin", {}, '0', {}, 300LL << 20}}),
         kPackageName + QStringLiteral(" 过大，不是澄行的联行号压缩文件，") + retry},
        {"not compressed text", Gbk::encode(u"北京|北京市|1000|\r\n"),
         kPackageName + QStringLiteral(" 不是联行号压缩文件或已损坏，") + retry},
        {"gzip of no archive", Gzip("just text\r\n"),
         kPackageName + QStringLiteral(" 不是联行号压缩文件或已损坏，") + retry},
        {"a damaged byte", corrupted, kPackageName + QStringLiteral(" 不是联行号压缩文件或已损坏，") + retry},
    };
    // One param folder serves every case, and its snapshot is compared after each one, so a
    // refusal that left anything behind would show up in the case that left it.
    RefDataParam data;
    const auto before = data.snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TRefDataPrepared prepared =
            PrepareRefDataPackage(data.package(c.archive, kPackageName), data.param());
        EXPECT_FALSE(prepared.update);
        EXPECT_EQ(prepared.refusal, c.message);
        EXPECT_EQ(data.snapshot(), before);
    }
    // From the command line a refused package exits with code 2 and prints only the refusal,
    // followed by a newline, on stderr.
    const CliRun run =
        RunCli({QStringLiteral("refdata"), QStringLiteral("package"), data.package(package({}), kPackageName),
                QStringLiteral("--data-dir"), data.data.path()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, QStringLiteral("压缩包中没有 UBANKCODE.TXT，") + retry + u'\n');
    EXPECT_EQ(data.snapshot(), before);
}

// Stepping over a member unpacks it as well, so the whole counts every member; a member larger
// than its limit is refused before a byte of it is read.
TEST(TarArchive, LimitsCountEveryMemberUnpacked)
{
    // Each 3000-byte member fits the 4000 per-file limit on its own.
    const QByteArray k3(3000, 'x');
    const QStringList wanted{QStringLiteral("A.TXT")};
    // By the cases below: a wanted file of 4001 bytes is over its limit, five members are over the
    // count of 4, and three 3000-byte members are expected to fill the 10000 whole although their
    // contents alone come to 9000.
    const TTarLimits limits{1 << 20, 4000, 10000, 4};
    const struct
    {
        const char* what;
        std::vector<TarMember> members;
        TarFault fault;
        QString name;
    } cases[] = {
        {"within every limit", {{"skip1", k3}, {"a.txt", k3}}, TarFault::None, {}},
        {"the wanted file over its limit",
         {{"A.TXT", QByteArray(4001, 'x')}},
         TarFault::TooLarge,
         QStringLiteral("A.TXT")},
        {"members stepped over fill the whole",
         {{"s1", k3}, {"s2", k3}, {"A.TXT", k3}},
         TarFault::TooLarge,
         {}},
        {"too many members", {{"1", {}}, {"2", {}}, {"3", {}}, {"4", {}}, {"5", {}}}, TarFault::TooLarge, {}},
        {"a name of the wanted file as a folder", {{"A.TXT/B", k3}}, TarFault::None, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TTarRead read = ReadTarGzMembers(TarGz(c.members), wanted, limits);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.faultName, c.name);
    }
    // A wanted file under nested folders is found by its base name, and its bytes come back
    // unchanged.
    const TTarRead read = ReadTarGzMembers(TarGz({{"dir/sub/a.txt", k3}}), wanted, limits);
    ASSERT_EQ(read.files.size(), 1u);
    EXPECT_EQ(read.files[0], k3);
    // With every limit at 10, even a tiny compressed archive is over, so this checks the
    // compressed-size limit.
    EXPECT_EQ(ReadTarGzMembers(TarGz({{"a", {}}}), wanted, {10, 10, 10, 10}).fault, TarFault::TooLarge)
        << "the compressed archive over its limit";
}

// A crash while the set is replaced: before the set was complete nothing has changed; after it,
// the next reader finishes the renames, so the lists never see half of one set and half of the other.
TEST(RefDataSet, AnInterruptedReplacementIsFinishedOrDropped)
{
    const TRefDataSet next = convertedSet(QStringLiteral("bank-added"));
    // Writes the staging folder an interrupted apply would leave behind: old copies of the current
    // files and the new files under `param/RefDataUpdate`, plus a `COMPLETE` marker only when
    // staging finished.
    const auto stage = [&](const RefDataParam& data, bool complete) {
        for (std::size_t i = 0; i < next.size(); ++i) {
            const QString name = RefDataSetNames()[i];
            data.data.write(QStringLiteral("param/RefDataUpdate/old/") + name,
                            data.data.read(QStringLiteral("param/") + name));
            data.data.write(QStringLiteral("param/RefDataUpdate/new/") + name, next[i]);
        }
        if (complete)
            data.data.write(QStringLiteral("param/RefDataUpdate/COMPLETE"), {});
    };
    {
        RefDataParam data;
        const TRefDataSet base = CurrentRefDataSet(data.param());
        // Without `COMPLETE`, the next reader drops the staging. The lists still come from the old
        // set, the staging folder is deleted and no previous set is recorded.
        stage(data, false);
        TBankChoices choices;
        LoadBankChoices(choices, data.param());
        EXPECT_EQ(choices.Banks.size(), 3u) << "the two banks of the old set";
        EXPECT_EQ(CurrentRefDataSet(data.param()), base);
        EXPECT_FALSE(QFileInfo::exists(data.data.file(QStringLiteral("param/RefDataUpdate"))));
        EXPECT_FALSE(HasPreviousRefDataSet(data.param()));
    }
    {
        RefDataParam data;
        const TRefDataSet base = CurrentRefDataSet(data.param());
        // With `COMPLETE` written, the replacement counts as decided. The next lines then move one
        // new file into place by hand, as if the crash came mid-rename.
        stage(data, true);
        // The crash came after the first file was renamed into place.
        QFile::remove(data.data.file(QStringLiteral("param/AreaPeov.xml")));
        QFile::rename(data.data.file(QStringLiteral("param/RefDataUpdate/new/AreaPeov.xml")),
                      data.data.file(QStringLiteral("param/AreaPeov.xml")));
        // This lookup is the first read after the crash. It finishes the remaining renames and
        // finds the outlet that exists only in the new set.
        EXPECT_EQ(LoadOutlets(QStringLiteral("999"), QStringLiteral("1000"), data.param()).size(), 1u);
        EXPECT_EQ(CurrentRefDataSet(data.param()), next);
        // The old copies from the staging folder become the previous set, so the finished
        // replacement can still be undone.
        EXPECT_EQ(PreviousRefDataSet(data.param()), base);
        EXPECT_FALSE(QFileInfo::exists(data.data.file(QStringLiteral("param/RefDataUpdate"))));
    }
}

// The package the stand-in bank hands out, packed by tar itself, is taken whole.
TEST(RefDataPackage, TheStandInBanksPackageIsTakenWhole)
{
    // Reads the demo server's data file and takes the base64 text of the `BANKCODES` element named
    // after the package.
    QFile bankData(QStringLiteral(CHENGLAN_SOURCE_DIR "/demo/bankd/bank.xml"));
    ASSERT_TRUE(bankData.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(bankData.readAll());
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("<BANKCODES NAME=\"zhlhh_unload.tar.gz\">\\s*([^<]*)</BANKCODES>"))
            .match(text);
    ASSERT_TRUE(match.hasMatch());
    // `ReadRefDataPackage` works on the bytes alone, with no param folder, and returns the files
    // or a refusal.
    const TRefDataPackage package =
        ReadRefDataPackage(QByteArray::fromBase64(match.captured(1).toLatin1()), kPackageName);
    ASSERT_TRUE(package.files) << package.refusal.toStdString();
    // A bare data folder with only an empty param directory, so the result depends on the package
    // alone. The update is given no change counts, which the apply does not need.
    TempDataDir data;
    QDir().mkpath(data.file(QStringLiteral("param")));
    bool done = false;
    EXPECT_EQ(
        ApplyRefDataUpdate(TRefDataUpdate{*package.files, {}}, data.file(QStringLiteral("param")), &done),
        QStringLiteral("文件已更新完成！"));
    TBankChoices choices;
    LoadBankChoices(choices, data.file(QStringLiteral("param")));
    // More than ten banks and at least one outlet for this lookup show that all three files were
    // read back after the apply.
    EXPECT_GT(choices.Banks.size(), 10u);
    EXPECT_FALSE(
        LoadOutlets(QStringLiteral("102"), QStringLiteral("1000"), data.file(QStringLiteral("param")))
            .empty());
}
