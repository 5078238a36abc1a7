/*
 * Drives the outlet selection dialog through its combo boxes as a clerk would, using GBK reference
 * files of banks, provinces with their cities, and outlets filed by bank and city. Choosing a
 * province fills its cities, and the outlet list fills only once both a city and a bank are
 * chosen. ChosenUBankNo then gives the chosen outlet's inter-bank number. The static SelectUBankNo
 * shows the dialog modally and returns that number only when OK is pressed.
 */
#include "platform/gbk.h"
#include "records/fmselectubankno.h"
#include "support/modalscript.h"
#include "support/tempdir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Beijing has one city, Hebei two. Bank 102 has two outlets in Beijing and three in
// Shijiazhuang; bank 103 has one in Tangshan.
void writeReferenceFiles(const TempDataDir& data)
{
    // Each file gets a gb2312 declaration with CRLF and is encoded to GBK, so the dialog is tested
    // on files in that encoding.
    const auto write = [&](const char* name, const QString& body) {
        data.write(QStringLiteral("param/") + QLatin1StringView(name),
                   Gbk::encode(QString(u"<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n" + body)));
    };
    write("OtherBank.xml",
          QStringLiteral("<BankCodeConf><Bank BankCode=\"102\"><![CDATA[中国工商银行]]></Bank>"
                         "<Bank BankCode=\"103\"><![CDATA[中国农业银行]]></Bank></BankCodeConf>"));
    write("AreaPeov.xml",
          QStringLiteral("<AreaCodesConf><AreaProv AreaName=\"北京\">"
                         "<Area AreaCode=\"1000\"><![CDATA[北京市]]></Area></AreaProv>"
                         "<AreaProv AreaName=\"河北\"><Area AreaCode=\"1210\"><![CDATA[石家庄]]></Area>"
                         "<Area AreaCode=\"1240\"><![CDATA[唐山]]></Area></AreaProv></AreaCodesConf>"));
    write(
        "UBank.xml",
        QStringLiteral("<UBankCodesConf><BankCode BankId=\"102\">"
                       "<AreaCode AreaId=\"1000\"><UBank UBankCode=\"102100000011\">工行北京西单支行</UBank>"
                       "<UBank UBankCode=\"102100000028\">工行北京东城支行</UBank></AreaCode>"
                       "<AreaCode AreaId=\"1210\"><UBank UBankCode=\"102121000014\">工行石家庄分行</UBank>"
                       "<UBank UBankCode=\"102121000022\">工行石家庄桥西支行</UBank>"
                       "<UBank UBankCode=\"102121000039\">工行石家庄ABC支行</UBank></AreaCode></BankCode>"
                       "<BankCode BankId=\"103\"><AreaCode AreaId=\"1240\">"
                       "<UBank UBankCode=\"103124000017\">农行唐山分行</UBank></AreaCode></BankCode>"
                       "</UBankCodesConf>"));
}

QComboBox* box(QWidget& dialog, const char* name)
{
    // Looks the box up by object name and reports a missing one as a failure that names it.
    auto* found = dialog.findChild<QComboBox*>(QLatin1StringView(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QStringList items(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Chooses the entry as the clerk does: opens the list and picks the item with the keyboard.
void choose(QComboBox* combo, int index)
{
    // Home selects the first entry and each Down moves one further, so the index changes through
    // key input rather than setCurrentIndex.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

struct SelectDialog
{
    TempDataDir data;
    // data is declared first, so the temporary directory exists before the dialog is built with
    // its param path.
    TFormSelectUBankNo dialog{data.file(QStringLiteral("param"))};
    QComboBox* province = nullptr;
    QComboBox* city = nullptr;
    QComboBox* bank = nullptr;
    QComboBox* outlet = nullptr;

    SelectDialog()
    {
        // The reference files are written after the dialog is built but before show, so the lists
        // checked below come from files written after construction.
        writeReferenceFiles(data);
        dialog.show();
        province = box(dialog, "ComArea");
        city = box(dialog, "ComCity");
        bank = box(dialog, "comUBranch");
        outlet = box(dialog, "comUCounter");
    }
};

} // namespace

TEST(FormSelectUBankNo, ShowsTheListsBehindEmptyEntries)
{
    SelectDialog d;
    EXPECT_EQ(d.dialog.windowTitle(), QStringLiteral("联行号选择"));
    // Province and bank lists start with an empty entry, and the bank box starts on it, so nothing
    // is chosen and no outlet is listed.
    EXPECT_EQ(items(d.province), (QStringList{QString(), QStringLiteral("北京"), QStringLiteral("河北")}));
    EXPECT_EQ(items(d.bank),
              (QStringList{QString(), QStringLiteral("中国工商银行"), QStringLiteral("中国农业银行")}));
    EXPECT_EQ(d.bank->currentIndex(), 0);
    EXPECT_EQ(d.outlet->count(), 0);
}

TEST(FormSelectUBankNo, SingleCityIsChosenAndTheSecondOfTwoOutletsPreselected)
{
    SelectDialog d;
    // With a bank but no province the outlet list stays empty; Beijing has one city, which is
    // picked at once, and of its two outlets the second is preselected.
    choose(d.bank, 1);
    EXPECT_EQ(d.outlet->count(), 0) << "no city yet";
    choose(d.province, 1);
    EXPECT_EQ(d.city->currentIndex(), 1);
    EXPECT_EQ(items(d.outlet),
              (QStringList{QStringLiteral("工行北京西单支行"), QStringLiteral("工行北京东城支行")}));
    EXPECT_EQ(d.outlet->currentIndex(), 1);
    QTest::mouseClick(d.dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    EXPECT_EQ(d.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(d.dialog.ChosenUBankNo(), QStringLiteral("102100000028"));
}

TEST(FormSelectUBankNo, ChoosingProvinceCityAndBankFillsTheOutlets)
{
    SelectDialog d;
    choose(d.province, 2);
    EXPECT_EQ(items(d.city), (QStringList{QString(), QStringLiteral("石家庄"), QStringLiteral("唐山")}));
    // With two cities either the empty entry or no entry may be current.
    EXPECT_LE(d.city->currentIndex(), 0) << "two cities: none chosen";
    choose(d.city, 1);
    EXPECT_EQ(d.outlet->count(), 0) << "no bank yet";
    choose(d.bank, 1);
    ASSERT_EQ(d.outlet->count(), 3);
    EXPECT_EQ(d.outlet->currentIndex(), -1) << "three outlets: none preselected";
    EXPECT_TRUE(d.dialog.ChosenUBankNo().isEmpty());

    // From no current entry three Down presses reach index 2, the third outlet.
    d.outlet->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(d.outlet, Qt::Key_Down);
    EXPECT_EQ(d.dialog.ChosenUBankNo(), QStringLiteral("102121000039"));
    // Changing the bank rebuilds the outlets for the current city; bank 103 has none in
    // Shijiazhuang, so the list empties and the choice clears, while Tangshan's single outlet is
    // listed but not preselected.
    choose(d.bank, 2);
    EXPECT_EQ(d.outlet->count(), 0) << "the other bank has no outlet in this city";
    EXPECT_TRUE(d.dialog.ChosenUBankNo().isEmpty());
    choose(d.city, 2);
    EXPECT_EQ(items(d.outlet), QStringList{QStringLiteral("农行唐山分行")});
    EXPECT_EQ(d.outlet->currentIndex(), -1);

    // Typed text that names no outlet chooses nothing; setting the full name of a listed outlet
    // chooses it.
    d.outlet->lineEdit()->clear();
    QTest::keyClicks(d.outlet->lineEdit(), QStringLiteral("ABC"));
    EXPECT_EQ(d.outlet->currentText(), QStringLiteral("abc")) << "typed letters go lower case";
    EXPECT_TRUE(d.dialog.ChosenUBankNo().isEmpty());
    choose(d.city, 1);
    choose(d.bank, 1);
    d.outlet->lineEdit()->setText(QStringLiteral("工行石家庄ABC支行"));
    EXPECT_EQ(d.dialog.ChosenUBankNo(), QStringLiteral("102121000039")) << "a typed name chooses its outlet";
}

TEST(FormSelectUBankNo, SelectUBankNoReturnsTheChoiceOnlyOnOk)
{
    TempDataDir data;
    writeReferenceFiles(data);
    const QString paramDir = data.file(QStringLiteral("param"));
    // Returns a script that ModalScript runs on the modal dialog: it picks bank 102 and Beijing,
    // which preselects 102100000028, then presses OK or Cancel.
    const auto answer = [](bool pressOk) {
        return [pressOk](TFormSelectUBankNo& dialog) {
            choose(box(dialog, "comUBranch"), 1);
            choose(box(dialog, "ComArea"), 1);
            const char* button = pressOk ? "btnOK" : "btnCancel";
            QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1StringView(button)), Qt::LeftButton);
        };
    };
    {
        ModalScript<TFormSelectUBankNo> ok(answer(true));
        EXPECT_EQ(TFormSelectUBankNo::SelectUBankNo(paramDir), QStringLiteral("102100000028"));
    }
    {
        ModalScript<TFormSelectUBankNo> cancel(answer(false));
        EXPECT_TRUE(TFormSelectUBankNo::SelectUBankNo(paramDir).isEmpty());
    }
}
