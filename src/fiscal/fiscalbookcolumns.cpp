/*
 * Supplies the column titles and cell texts of the payer, payee and additional-information grids.
 * Each cell function maps a column to a record field through a table of member pointers. The
 * tables are shared by fieldCell, which answers column 0 with the row's position and any column
 * past the table with an empty text. The payee grid adds two columns derived from flags, using the
 * texts of the checks module so that the grid and the dialogs agree.
 */
#include "fiscal/fiscalbookcolumns.h"

#include "fiscal/fiscalchecks.h"

#include <array>

namespace {

// Column k, from 1 to N, reads fields[k-1]; with the three payer fields, column 2 gives AccName
// and column 4 gives an empty text.
template <class Record, std::size_t N>
QString fieldCell(const Record& record, int position, int column,
                  const std::array<QString Record::*, N>& fields)
{
    if (column == 0)
        return QString::number(position);
    if (column < 1 || column > int(N))
        return {};
    return record.*fields[std::size_t(column - 1)];
}

// Entry i of each table is grid column i + 1, so the order must follow the titles after 序号.
constexpr std::array<QString TCertPayer::*, 3> kPayerFields{&TCertPayer::AccNo, &TCertPayer::AccName,
                                                            &TCertPayer::CounterName};
constexpr std::array<QString TCertAddInfo::*, 6> kAddInfoFields{
    &TCertAddInfo::BudgetManage, &TCertAddInfo::FuncType,     &TCertAddInfo::EconomyType,
    &TCertAddInfo::PayoutType,   &TCertAddInfo::BudgetSource, &TCertAddInfo::ProjectId};
constexpr std::array<QString TCertPayee::*, 4> kPayeeTextFields{
    &TCertPayee::AccNo, &TCertPayee::AccName, &TCertPayee::CounterName, &TCertPayee::UBankNo};

} // namespace

QStringList CertPayerColumnTitles()
{
    return {QStringLiteral("序号"), QStringLiteral("付款账号"), QStringLiteral("付款账户名称"),
            QStringLiteral("付款账户开户行名称")};
}

QStringList CertPayeeColumnTitles()
{
    return {QStringLiteral("序号"),           QStringLiteral("收款账号"),
            QStringLiteral("收款账户名称"),   QStringLiteral("收款账号开户行名称"),
            QStringLiteral("他行人行联行号"), QStringLiteral("收款账号是否他行标识"),
            QStringLiteral("对公对私标志")};
}

QStringList CertAddInfoColumnTitles()
{
    return {QStringLiteral("序号"),     QStringLiteral("预算管理"), QStringLiteral("功能分类"),
            QStringLiteral("经济分类"), QStringLiteral("支出类型"), QStringLiteral("预算来源"),
            QStringLiteral("关联号")};
}

QString CertPayerCellText(const TCertPayer& payer, int position, int column)
{
    return fieldCell(payer, position, column, kPayerFields);
}

QString CertAddInfoCellText(const TCertAddInfo& info, int position, int column)
{
    return fieldCell(info, position, column, kAddInfoFields);
}

QString CertPayeeCellText(const TCertPayee& payee, int position, int column, CorporateWording wording)
{
    switch (column) {
    // Columns 5 and 6 follow the four text fields. Any IsQRB other than "1", including an empty
    // one, shows the other-bank flag.
    case 5:
        return payee.IsQRB == u"1" ? OurBankFlag() : OtherBankFlag();
    case 6:
        // Any value but "P" counts as corporate and is worded as the calling screen asks.
        if (payee.IsPsnAcc == u"P")
            return PersonalKind();
        return wording == CorporateWording::Chooser ? CorporateKind() : QStringLiteral("对公账户");
    default:
        return fieldCell(payee, position, column, kPayeeTextFields);
    }
}
