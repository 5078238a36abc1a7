/*
 * Keeps the one constant table that maps function-menu codes to screens, and exposes it whole or
 * through a lookup by code. Each row gives the code, class name, caption, how the screen is shown,
 * whether it needs the logon, and its factory.
 */
#include "app/screentable.h"

#include "batch/fmbatch.h"
#include "books/fmpayeebook.h"
#include "books/fmpayerbook.h"
#include "books/fmpaylocalbook.h"
#include "books/fmusagebook.h"
#include "fiscal/fmcertbooks.h"
#include "fiscal/fmcertpay.h"
#include "paydeduct/fmpayfile.h"
#include "paydeduct/fmpayoutcomefile.h"
#include "paydeduct/fmsubstpayretdownload.h"
#include "queries/fmdealbrowserfile.h"
#include "queries/fmdealbrowserfilelink.h"
#include "queries/fmdetailbrowserfile.h"
#include "queries/fmdetailbrowserfilelink.h"
#include "server/fmdlclparam.h"
#include "server/fmubank.h"
#include "shell/datamain.h"

#include <QDialog>

namespace {

// Short aliases, so that each table row fits on one line.
constexpr ShowHow Work = ShowHow::InWorkArea;
constexpr ShowHow Modal = ShowHow::Modal;
constexpr Logon NoLogon = Logon::NotNeeded;
constexpr Logon LogonFirst = Logon::Needed;

// A fresh reference-data dialog over the program's parameter directory.
QWidget* MakeUBankDialog()
{
    // The parameter directory is read from the data service each time the dialog is made, so it
    // reflects the service that is current when code 8 opens.
    return new TFormUBank(DataMain().ParamDir());
}

// A new screen is one line here: its code, class, caption, how it shows, whether it needs the
// logon, and its factory (nullptr opens a placeholder with the caption).
constexpr TScreenEntry kScreens[] = {
    {0, "TFormBatch", u"批量制单", Work, NoLogon, &MakeScreen<TFormBatch>},
    {1, "TfmPayFile", u"浏览转化外部文件", Work, NoLogon, &MakeScreen<TfmPayFile>},
    {2, "TfmPayoutcomefile", u"批量代发代扣交易结果浏览", Work, NoLogon, &MakeScreen<TfmPayoutcomefile>},
    {3, "TfmDetailBrowserFile", u"浏览交易明细", Work, NoLogon, &MakeScreen<TfmDetailBrowserFile>},
    {4, "TfmDealBrowserFile", u"浏览转账流水", Work, NoLogon, &MakeScreen<TfmDealBrowserFile>},
    {5, "TfrmDlClParam", u"更新客户端软件参数", Modal, LogonFirst, &MakeScreen<TfrmDlClParam>},
    {6, "TfmDetailBrowserFileLink", u"账户明细联机查询", Work, LogonFirst,
     &MakeScreen<TfmDetailBrowserFileLink>},
    {7, "TfmDealBrowserFileLink", u"交易流水联机查询", Work, LogonFirst, &MakeScreen<TfmDealBrowserFileLink>},
    {8, "TFormUBank", u"他行信息文件更新", Modal, NoLogon, &MakeUBankDialog},
    {9, "TfmPayerBook", u"付款人名册", Work, NoLogon, &MakeScreen<TfmPayerBook>},
    {10, "TfmPayeeBook", u"收款人名册", Work, NoLogon, &MakeScreen<TfmPayeeBook>},
    {11, "TfmpaylocalBook", u"本地名册", Work, NoLogon, &MakeScreen<TfmpaylocalBook>},
    {12, "TfmUsageBook", u"转账用途", Work, NoLogon, &MakeScreen<TfmUsageBook>},
    {13, "TFormCertPay", u"中央财政批量支付文件制作", Work, NoLogon, &MakeScreen<TFormCertPay>},
    {14, "TFormSubstPayRetDownLoad", u"代发代扣批量结果文件下载", Work, NoLogon,
     &MakeScreen<TFormSubstPayRetDownLoad>},
    {15, "TFormCertPayerBook", u"中央财政支付付款人名册", Work, NoLogon, &MakeScreen<TFormCertPayerBook>},
    {16, "TFormCertPayeeBook", u"中央财政支付收款人名册", Work, NoLogon, &MakeScreen<TFormCertPayeeBook>},
    {17, "TFormCertPayAddInfo", u"中央财政支付附加信息", Work, NoLogon, &MakeScreen<TFormCertPayAddInfo>},
};

} // namespace

// Codes run 0 to 17 in array order, each exactly once; 5 and 8 open modally, and 5, 6 and 7 need
// the logon first. The span views static storage, so it stays valid for the whole run.
std::span<const TScreenEntry> ScreenTable()
{
    return kScreens;
}

const TScreenEntry* FindScreenEntry(int screenCode)
{
    // Delegates to the overload that searches a given table, passing kScreens itself.
    return FindScreenEntry(kScreens, screenCode);
}
