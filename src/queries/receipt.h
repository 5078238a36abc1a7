#pragma once

#include "server/request.h"

#include <QHash>
#include <QString>

#include <optional>

// The two electronic receipts (电子回单) as the query screens fill them, apart from their layout:
// the texts of their labels, the reprint line ("第3次补打。") and what happens when a print run
// ends: the line moves on and the server is told that the receipt was printed again.

QString ReceiptTitle(); // 中国澄岚银行网上银行电子回单

// The transfer receipt of the transaction-flow query. Members are named after the report's labels.
struct TTransferReceipt
{
    QString Cur;
    QString Date;
    QString CreditNo;
    QString PayAccName;
    QString PayAcc;
    QString PayAccBank;
    QString RecAccName;
    QString RevAcc;
    QString RecAccBank;
    QString DMoney; // the amount in capitals
    QString Money;  // "￥" + amount + "元"
    QString UseOf;
    QString CerCode; // check code
    QString Status;
    QString MakOper;
    QString ChkOper;
    QString AppOper;
    QString PriNum; // the reprint line; empty for the newer family, which sends no notice
    // An older-family receipt the bank never printed: no reprint line, but its print is told.
    bool FirstPrint = false;
};

// The account-detail receipt. Beside its labels it keeps the reprint counter, the detail number
// and the amount text that its reprint notice sends.
struct TDetailReceipt
{
    QString Cur;
    QString Date;
    QString CreditNo;
    QString CerCode; // the bank's serial number
    QString PayName;
    QString PayAcc;
    QString PayBank;
    QString RevName;
    QString RevAcc;
    QString RevBank;
    QString DMoney;
    QString Money;
    QString UseOf;
    QString MakOper; // the cash/remittance mark (钞汇标志)
    QString PriNum;
    int ReprintCounter = 0;
    QString DetailNo;
    QString AmountText;
};

// What names a receipt to the clerk: "凭证号B601", "账户明细编号0000702".
QString TransferReceiptItem(const QString& creditNo);
QString DetailReceiptItem(const QString& detailNo);

// "￥" + amount + "元".
QString ReceiptMoneyText(const QString& amount);
// The reprint line before a print, from the server's print count: "第" + count + "次补打。"; none
// for a receipt never printed (count 0), which is no reprint.
QString ReprintLineFor(const QString& printCount);

// The end of a transfer receipt's print run. A first print: the notice sends 0 and the line
// becomes 第1次补打. Any other empty line (newer family): nothing to send. Otherwise the count
// after "第" is read (all its digits); below 9 the line becomes the next count without "。", from 9
// on it stays. flag is the count read, which the notice sends; nullopt and *error when the line
// holds no count.
struct TransferReprint
{
    bool sendNotice = false;
    int flag = 0;
};
std::optional<TransferReprint> AdvanceTransferReprint(TTransferReceipt& receipt, QString* error = nullptr);

// The end of an account-detail receipt's print run: the line shows the next count, which the
// counter takes once the notice is built.
void AdvanceDetailReprint(TDetailReceipt& receipt);

// The reprint notices, sent on the older family's path whatever the trade type.
FormBody TransferReprintNotice(const QString& creditNo, int flag); // 671904
FormBody DetailReprintNotice(const TDetailReceipt& receipt);       // 610732, SEARCH_TYPE=1
// Sends a notice; its reply is not read. Throws EResponseError when nothing came back.
void SendReprintNotice(const FormBody& body);

// A receipt from a result row, keyed by the result data set's field names (凭证号, 付款单位, 金额…),
// the amount in capitals computed; nullopt with *error when the amount is no amount.
// Transfer rows may add 收款单位开户行, 制单, 复核, 主管 and 打印次数, which the result set lacks.
std::optional<TTransferReceipt> TransferReceiptFromRow(const QHash<QString, QString>& row,
                                                       QString* error = nullptr);
// As the account-detail query's row click fills its panel: a credit (贷方) shows the counterparty
// as payer. A row may add 打印次数.
std::optional<TDetailReceipt> DetailReceiptFromRow(const QHash<QString, QString>& row,
                                                   QString* error = nullptr);
