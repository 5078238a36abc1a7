#pragma once

#include "records/fiscal.h"

#include <QString>

#include <ostream>

using namespace Qt::StringLiterals;

// Failed comparisons print texts, not their code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A payment with every field filled and distinct, names holding GBK trail bytes equal to "|"
// and "\" (東, 誠), so that a field lost, moved or cut shows.
inline TUserInput FullPayment(int i, const QString& bankFlag = u"0-他行"_s)
{
    TUserInput p;
    p.PayAccNo = u"1111222233334444%1"_s.arg(i, 3, 10, QLatin1Char('0'));
    p.PayAccName = u"東方预算单位%1"_s.arg(i);
    p.RcvBankFlag = bankFlag;
    p.RcvAccNo = u"6222000011112222%1"_s.arg(i, 3, 10, QLatin1Char('0'));
    p.RcvAccName = u"誠信供应商%1"_s.arg(i);
    p.PayBankName = u"澄岚银行北京分行"_s;
    p.RcvBankName = u"某银行上海分行%1"_s.arg(i);
    p.RcvUBankNo = u"10229000%1"_s.arg(i, 4, 10, QLatin1Char('0'));
    p.BudgetManage = u"预算内%1"_s.arg(i);
    p.FuncType = u"2010101"_s;
    p.EconomyType = u"30201"_s;
    p.PayoutType = u"基本支出"_s;
    p.BudgetSource = u"当年预算"_s;
    p.ProjectId = u"GL-%1"_s.arg(i);
    p.VoucherNo = u"V%1"_s.arg(i);
    p.Usage = u"办公用品"_s;
    p.Remark = u"备注%1"_s.arg(i);
    p.Amount = u"%1.%2"_s.arg(1000 + i).arg(i % 10000, 4, 10, QLatin1Char('0'));
    p.AccKind = i % 2 ? u"对私账号"_s : u"对公账号"_s;
    return p;
}

inline QStringList Fields(const TUserInput& p)
{
    return {p.SeqNo,      p.PayAccNo,    p.PayAccName,  p.RcvBankFlag,  p.RcvAccNo,
            p.RcvAccName, p.PayBankName, p.RcvBankName, p.RcvUBankNo,   p.BudgetManage,
            p.FuncType,   p.EconomyType, p.PayoutType,  p.BudgetSource, p.ProjectId,
            p.VoucherNo,  p.Usage,       p.Remark,      p.Amount,       p.AccKind};
}
