#include "linktest.h"

#include "app/screentable.h"
#include "server/fmdlclparam.h"
#include "shell/formmain.h"
#include "support/linkfaults.h"
#include "support/modalscript.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

// The parameter download dialog against the stand-in bank: its demo data, or a small world of
// its own where the edge cases live.

using namespace Qt::StringLiterals;

namespace {

// Holds two customers. The first has two templates: one whose TEMPNAME climbs out of its folder
// and one marked GONE. The second has no PARAMFILES at all.
const char kEdgeBank[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<BANK>
  <CLIENT TIME="20261201"/>
  <ANNOUNCEMENT SHOW="0"/>
  <CUSTOMER ID="3201000001" NAME="澄岚示范贸易有限公司" TRADETYPE="1">
    <OPERATOR ID="000001" PASSWORD="demo1234" OPENTYPE="0"/>
  </CUSTOMER>
  <CUSTOMER ID="3201000002" NAME="澄岚示范制造有限公司" TRADETYPE="0">
    <OPERATOR ID="000001" PASSWORD="make5678" OPENTYPE="0"/>
  </CUSTOMER>
  <PARAMFILES CUSTOMER="3201000001">
    <MODE NO="DF0001" NAME="越界模板" TEMPNAME="../../outside">越界</MODE>
    <MODE NO="DF0009" NAME="银行已删除的模板" TEMPNAME="gone" GONE="1">x</MODE>
  </PARAMFILES>
</BANK>
)";

class ParamDialogTest : public LinkTest
{
protected:
    explicit ParamDialogTest(const QString& dataFile = {}) : LinkTest(dataFile) {}

    // The dialog as the menu opens it for a logged-on clerk.
    void open()
    {
        dialog = std::make_unique<TfrmDlClParam>();
        dialog->show();
    }
    // When the widget is missing, this records a failure naming it and then still returns the null
    // pointer.
    template <class W> W* find(const char* name)
    {
        W* widget = dialog->findChild<W*>(QLatin1StringView(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QComboBox* modes() { return find<QComboBox>("cmbMode"); }
    QStringList modeNames()
    {
        QStringList names;
        for (int i = 0; i < modes()->count(); ++i)
            names.append(modes()->itemText(i));
        return names;
    }
    // The radio is clicked first because the combo box is enabled only while rbMode is checked. An
    // index of -1 leaves no template chosen.
    void chooseTemplate(int index)
    {
        find<QRadioButton>("rbMode")->click();
        modes()->setCurrentIndex(index);
    }
    void ok() { find<QPushButton>("btnOk")->click(); }
    bool buttonsEnabled()
    {
        return find<QPushButton>("btnOk")->isEnabled() && find<QPushButton>("btnCancel")->isEnabled();
    }
    // Counts download requests only. The list request made on opening is 660701 and does not add
    // to this count.
    int downloads() { return bank.received(u"660702"_s).count; }

    std::unique_ptr<TfrmDlClParam> dialog;
};

// The bank's data file, written before the bank starts.
struct EdgeBankFile
{
    EdgeBankFile() { dir.write(u"edge-bank.xml"_s, kEdgeBank); }
    TempDataDir dir;
};

// EdgeBankFile comes first among the bases, so its constructor writes the data file before
// ParamDialogTest's constructor starts the bank on it.
class ParamDialogEdges : private EdgeBankFile, public ParamDialogTest
{
protected:
    ParamDialogEdges() : ParamDialogTest(EdgeBankFile::dir.file(u"edge-bank.xml"_s)) {}
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ParamDialogTest, OpensWithTheBanksTemplatesAndTheRadioRule)
{
    logOn();
    open();
    EXPECT_EQ(dialog->windowTitle(), u"更新客户端软件参数");
    EXPECT_EQ(find<QWidget>("rgDCItem")->property("title").toString(), u"请选择需要下载的文件");
    EXPECT_TRUE(find<QRadioButton>("rbPayer")->isChecked());
    EXPECT_EQ(modeNames(), (QStringList{u"员工工资代发模板"_s, u"劳务费代发模板"_s, u"物业费代扣模板"_s}));
    // No template is preselected, even though the list has arrived.
    EXPECT_EQ(modes()->currentIndex(), -1);
    EXPECT_TRUE(find<QPushButton>("btnOk")->isDefault());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Opening the dialog alone has already fetched the list from the main platform path.
    EXPECT_EQ(bank.received(u"660701"_s).path, MainPlatV5Path());

    // Alternating the radios checks that the combo follows every change in both directions, not
    // just the first one.
    const struct
    {
        const char* radio;
        bool comboEnabled;
    } clicks[] = {{"rbPayer", false}, {"rbMode", true}, {"rbPayer", false}, {"rbMode", true},
                  {"rbPayee", false}, {"rbMode", true}, {"rbBank", false}};
    for (const auto& c : clicks) {
        find<QRadioButton>(c.radio)->click();
        EXPECT_EQ(modes()->isEnabled(), c.comboEnabled) << c.radio;
    }

    // The arrow keys move the choice as a click does.
    dialog->activateWindow();
    find<QRadioButton>("rbBank")->setFocus();
    // The down arrow from rbBank lands on rbMode, so in keyboard order the template choice comes
    // after the bank file.
    QTest::keyClick(find<QRadioButton>("rbBank"), Qt::Key_Down);
    EXPECT_TRUE(find<QRadioButton>("rbMode")->isChecked());
    EXPECT_TRUE(modes()->isEnabled());

    find<QPushButton>("btnCancel")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(ParamDialogTest, EachFileIsSavedWhereTheClerkChooses)
{
    logOn();
    open();
    // Payer and payee downloads must save these demo books byte for byte.
    const QByteArray payerBook = fileBytes(QStringLiteral(CHENGLAN_SOURCE_DIR "/demo/books/Payer.xml"));
    const QByteArray payeeBook = fileBytes(QStringLiteral(CHENGLAN_SOURCE_DIR "/demo/books/Payee.xml"));
    // The bank file comes from its own path as a gzip stream, so only its first two bytes are
    // checked. Template index 1 is offered under its bank file name.
    const struct
    {
        const char* radio;
        int templateIndex;
        QString suggested; // the name the save dialog offers
        QString path;      // where the request went
        QByteArray starts; // the first bytes of the saved file
        QByteArray whole;  // the whole file when known
    } cases[] = {
        {"rbPayer", -1, u"Payer.xml"_s, MainPlatV5Path(), "<?xml", payerBook},
        {"rbPayee", -1, u"Payee.xml"_s, MainPlatV5Path(), "<?xml", payeeBook},
        {"rbBank", -1, u"zhlhh_unload.tar.gz"_s, u"/NQRB/NECV5FileDownload"_s, "\x1f\x8b", {}},
        {"rbMode", 1, u"DF0002_lwf.xml"_s, MainPlatV5Path(), "<?xml version=\"1.0\" encoding=\"GB2312\"", {}},
    };
    // The save targets sit in chosen, which must exist before the first save.
    QDir(world.dir.path()).mkpath(u"chosen"_s);
    int sent = 0;
    for (const auto& c : cases) {
        // Cleared for each case so that the file dialog log holds only this case's dialog.
        dialogs.clear();
        find<QRadioButton>(c.radio)->click();
        if (c.templateIndex >= 0)
            modes()->setCurrentIndex(c.templateIndex);
        const QString target = world.dir.file(u"chosen/"_s + c.suggested);
        dialogs.saveFile(target);
        ok();
        // Each OK sends exactly one download, so the running count grows by one per case.
        EXPECT_EQ(downloads(), ++sent) << c.radio;
        EXPECT_EQ(bank.received(u"660702"_s).path, c.path) << c.radio;
        ASSERT_EQ(dialogs.fileDialogs().size(), 1) << c.radio;
        EXPECT_EQ(dialogs.fileDialogs()[0].caption, u"文件下载") << c.radio;
        EXPECT_EQ(dialogs.fileDialogs()[0].fileName, c.suggested) << c.radio;
        const QByteArray saved = fileBytes(target);
        EXPECT_TRUE(saved.startsWith(c.starts)) << c.radio;
        if (!c.whole.isEmpty()) {
            EXPECT_EQ(saved, c.whole) << c.radio;
        }
        EXPECT_EQ(dialogs.texts(), QStringList()) << c.radio;
        EXPECT_TRUE(buttonsEnabled()) << c.radio;
        // The dialog stays open after a successful save, ready for another download.
        EXPECT_TRUE(dialog->isVisible()) << c.radio;
    }
    // The last case was the template, so the final request carries its file name and template
    // number.
    EXPECT_EQ(bank.received(u"660702"_s).field(u"clientFileName"_s), u"DF0002_lwf.xml");
    EXPECT_EQ(bank.received(u"660702"_s).field(u"BILL_NAME"_s), u"DF0002");
}

TEST_F(ParamDialogTest, ATemplateDownloadWithoutAChoiceSendsNothing)
{
    logOn();
    open();
    find<QRadioButton>("rbMode")->click();
    ok();
    // With rbMode checked and nothing chosen, OK only shows the message and never contacts the
    // bank.
    EXPECT_EQ(dialogs.texts(), QStringList{NoTemplateChosenMessage()});
    EXPECT_EQ(downloads(), 0);
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(ParamDialogTest, TheCancelButtonIsDisabledWhileADownloadRuns)
{
    logOn();
    open();
    // The bank slows its 660702 reply, and the timer below is set to fire while OK is still
    // waiting for it.
    bank.setFault(u"660702"_s, u"slow"_s, {}, {}, 150);
    bool cancelEnabledMeanwhile = true;
    QTimer::singleShot(50, dialog.get(),
                       [&] { cancelEnabledMeanwhile = find<QPushButton>("btnCancel")->isEnabled(); });
    dialogs.saveFile(world.dir.file(u"payer.xml"_s));
    ok();
    // ok() returns only after the download, so the timer has run by now. The file saved afterward
    // shows that the download still completed.
    EXPECT_FALSE(cancelEnabledMeanwhile);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(fileBytes(world.dir.file(u"payer.xml"_s)).isEmpty());
}

TEST_F(ParamDialogTest, ACustomerWithoutTemplatesGetsAnEmptyList)
{
    // The second demo customer has no templates, so the list arrives empty and no error is shown.
    logOn(u"3201000002"_s, u"000001"_s, u"make5678"_s);
    open();
    EXPECT_EQ(modes()->count(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Even with rbMode checked over the empty combo, OK sends nothing.
    chooseTemplate(-1);
    ok();
    EXPECT_EQ(downloads(), 0);
}

// Each fault of the list or a download: its message, the buttons back, and the clerk's choice kept.
TEST_F(ParamDialogTest, EachLinkFaultShowsItsMessageAndKeepsTheChoice)
{
    logOn();
    // Each fault is set on the list request, so it shows up as the dialog opens.
    for (const LinkFault& fault : LinkFaults()) {
        SetLinkFault(bank, u"660701"_s, fault);
        dialogs.clear();
        open();
        EXPECT_EQ(dialogs.texts(), QStringList{fault.message}) << qPrintable(fault.kind);
        EXPECT_EQ(dialogs.shown().value(0).caption, u"错误") << qPrintable(fault.kind);
        // A failed list leaves the combo empty and the buttons usable.
        EXPECT_EQ(modes()->count(), 0) << qPrintable(fault.kind);
        EXPECT_TRUE(buttonsEnabled()) << qPrintable(fault.kind);
        bank.clearFault(u"660701"_s);
        // The short limits are applied again before the next fault, just as the fixture's
        // constructor applied them.
        TestWorld::shortenTransportLimits();
    }

    // Faults are cleared by now, so this dialog gets the full list and index 2 exists.
    open();
    chooseTemplate(2);
    for (const LinkFault& fault : LinkFaults()) {
        SetLinkFault(bank, u"660702"_s, fault);
        dialogs.clear();
        ok();
        EXPECT_EQ(dialogs.texts(), QStringList{fault.message}) << qPrintable(fault.kind);
        // A failed download opens no save dialog.
        EXPECT_TRUE(dialogs.fileDialogs().isEmpty()) << qPrintable(fault.kind);
        EXPECT_TRUE(buttonsEnabled()) << qPrintable(fault.kind);
        EXPECT_TRUE(find<QRadioButton>("rbMode")->isChecked()) << qPrintable(fault.kind);
        EXPECT_EQ(modes()->currentIndex(), 2) << qPrintable(fault.kind);
        EXPECT_TRUE(modes()->isEnabled()) << qPrintable(fault.kind);
        bank.clearFault(u"660702"_s);
        TestWorld::shortenTransportLimits();
    }
    // After every fault, a clean download still saves, with no message shown.
    dialogs.clear();
    dialogs.saveFile(world.dir.file(u"after.xml"_s));
    ok();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(fileBytes(world.dir.file(u"after.xml"_s)).startsWith("<?xml"));
}

TEST_F(ParamDialogEdges, ARefusedOrMisnamedDownloadIsNoSilentSuccess)
{
    logOn();
    open();
    // The combo shows the NAME attribute of each MODE, in file order.
    EXPECT_EQ(modeNames(), (QStringList{u"越界模板"_s, u"银行已删除的模板"_s}));

    // The bank names the file after the template; the name offered stays a plain file name.
    chooseTemplate(0);
    QDir(world.dir.path()).mkpath(u"chosen"_s);
    dialogs.saveFile(world.dir.file(u"chosen/template.xml"_s));
    ok();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    // The offered name keeps only the last part of TEMPNAME, with .xml added, so the ../ steps
    // never reach the save dialog.
    EXPECT_EQ(dialogs.fileDialogs()[0].fileName, u"outside.xml");
    EXPECT_EQ(fileBytes(world.dir.file(u"chosen/template.xml"_s)), "\xd4\xbd\xbd\xe7"); // 越界 in GBK
    // No file named outside.xml appears in the data directory. The bytes went only to the path the
    // clerk chose.
    EXPECT_FALSE(QFile::exists(world.dir.file(u"outside.xml"_s)));

    // A file the bank no longer has comes back as its notice page, which the clerk is told of.
    dialogs.clear();
    chooseTemplate(1);
    ok();
    // The GONE template ends with a message and no save dialog, so the clerk cannot take it for a
    // saved file.
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{u"网络通讯故障，请稍后再试！"_s});
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(ParamDialogTest, TheMenuLogsOnFirstAndOpensTheDialogModally)
{
    // Gives the client a settings file before the data service starts.
    world.dir.write(u"param/ClientSys.ini"_s, "[B2B]\r\nURL=http://127.0.0.1:1\r\nVerTime=20261201\r\n");
    world.startDataService();
    Server() = {bank.url(), u"20261201"_s};
    TFormMain main(world.dir.path());
    main.Screens = ScreenTable();
    int logons = 0;
    // Counts how often the menu asks for a logon. CompleteLogon runs only when the logon left the
    // session online.
    main.Logon = [&] {
        ++logons;
        logOn();
        if (Session().Online)
            CompleteLogon();
    };
    // Runs when the modal dialog shows. Session().Online being true at that point proves the logon
    // came before the dialog.
    ModalScript<TfrmDlClParam> clerk([&](TfrmDlClParam& d) {
        EXPECT_TRUE(Session().Online);
        d.reject(); // closed from its title bar, whether or not the list has come
    });
    // Opening the screen triggers the logon hook first, then the dialog.
    main.OpenScreen(5);
    EXPECT_TRUE(clerk.ran());
    // One logon and one list request show that the dialog opened exactly once.
    EXPECT_EQ(logons, 1);
    EXPECT_EQ(bank.received(u"660701"_s).count, 1);
}
