/*
 * Stores the fiscal payment list as XML and gives the grid and the totals their text. save writes
 * each payment's 20 fields under the names in kStoredFields, plus an Exported flag. load clears
 * the list first and reads the fields back, stopping once the list is full, so a missing or
 * foreign file leaves an empty, unexported list. CertPayCellText maps grid columns through
 * kShownFields, whose order differs from the stored one. ExactTotalText sums the amounts without
 * rounding.
 */
#include "fiscal/certpaylist.h"

#include "records/currency.h"
#include "records/xmlstore.h"

#include <array>
#include <cstring>

namespace {

const char kListName[] = "CertPayList";
const char kItemName[] = "CertPay";

struct StoredField
{
    const char* name;
    // A pointer to member lets one table drive both save and load.
    QString TUserInput::*member;
};

// Every field of a payment under its own name, in the record's order.
constexpr std::array<StoredField, 20> kStoredFields{{
    {"SeqNo", &TUserInput::SeqNo},
    {"PayAccNo", &TUserInput::PayAccNo},
    {"PayAccName", &TUserInput::PayAccName},
    {"RcvBankFlag", &TUserInput::RcvBankFlag},
    {"RcvAccNo", &TUserInput::RcvAccNo},
    {"RcvAccName", &TUserInput::RcvAccName},
    {"PayBankName", &TUserInput::PayBankName},
    {"RcvBankName", &TUserInput::RcvBankName},
    {"RcvUBankNo", &TUserInput::RcvUBankNo},
    {"BudgetManage", &TUserInput::BudgetManage},
    {"FuncType", &TUserInput::FuncType},
    {"EconomyType", &TUserInput::EconomyType},
    {"PayoutType", &TUserInput::PayoutType},
    {"BudgetSource", &TUserInput::BudgetSource},
    {"ProjectId", &TUserInput::ProjectId},
    {"VoucherNo", &TUserInput::VoucherNo},
    {"Usage", &TUserInput::Usage},
    {"Remark", &TUserInput::Remark},
    {"Amount", &TUserInput::Amount},
    {"AccKind", &TUserInput::AccKind},
}};

// The grid's columns 1 to 19.
constexpr std::array<QString TUserInput::*, 19> kShownFields{
    &TUserInput::PayAccNo,   &TUserInput::PayAccName,   &TUserInput::PayBankName, &TUserInput::RcvAccNo,
    &TUserInput::RcvAccName, &TUserInput::RcvBankName,  &TUserInput::RcvUBankNo,  &TUserInput::RcvBankFlag,
    &TUserInput::AccKind,    &TUserInput::BudgetManage, &TUserInput::FuncType,    &TUserInput::EconomyType,
    &TUserInput::PayoutType, &TUserInput::BudgetSource, &TUserInput::ProjectId,   &TUserInput::Amount,
    &TUserInput::Usage,      &TUserInput::VoucherNo,    &TUserInput::Remark,
};

} // namespace

bool CertPayList::save(const QString& path, QString* error) const
{
    pugi::xml_document document;
    pugi::xml_node list = document.append_child(kListName);
    // The attribute is written only when the flag is set; load treats any value but "1", and its
    // absence, as not exported.
    if (Exported)
        list.append_attribute("Exported").set_value("1");
    for (const TUserInput& payment : Payments) {
        pugi::xml_node item = list.append_child(kItemName);
        for (const StoredField& field : kStoredFields)
            item.append_child(field.name).text().set((payment.*field.member).toUtf8().constData());
    }
    return SaveGbXml(document, path, error);
}

void CertPayList::load(const QString& path)
{
    Payments.clear();
    Exported = false;
    pugi::xml_document document;
    if (!LoadGbXml(document, path))
        return;
    const pugi::xml_node list = document.document_element();
    if (std::strcmp(list.name(), kListName) != 0)
        return;
    Exported = std::strcmp(list.attribute("Exported").value(), "1") == 0;
    for (pugi::xml_node item : list.children(kItemName)) {
        // Payments in the file beyond the list's capacity are dropped without notice.
        if (isFull())
            break;
        TUserInput& payment = Payments.emplace_back();
        // Untrimmed: the fields are kept as the clerk typed them.
        for (const StoredField& field : kStoredFields)
            payment.*field.member = QString::fromUtf8(item.child(field.name).child_value());
    }
}

QString ExactTotalText(const CertPayments& payments)
{
    // Whole yuan and ten-thousandths apart: 200 amounts of the largest size would overflow
    // 64 bits of ten-thousandths, but not of yuan.
    qint64 yuan = 0;
    // Each amount is split with C++ truncating division, so a negative amount gives a negative
    // remainder, e.g. -1.5 yuan adds -1 to yuan and minus half a yuan of ten-thousandths to
    // fraction.
    qint64 fraction = 0;
    for (const TUserInput& payment : payments) {
        const qint64 units = Currency::parse(payment.Amount).value_or(Currency()).units();
        yuan += units / Currency::Scale;
        fraction += units % Currency::Scale;
    }
    // Whole yuan are carried out of the summed remainders, then both parts are given one sign:
    // yuan 3 with fraction -2500 ten-thousandths becomes 2 and 7500, i.e. 2.75.
    yuan += fraction / Currency::Scale;
    fraction %= Currency::Scale;
    if (yuan > 0 && fraction < 0) {
        --yuan;
        fraction += Currency::Scale;
    } else if (yuan < 0 && fraction > 0) {
        ++yuan;
        fraction -= Currency::Scale;
    }
    // Either part below zero makes the total negative; the minus is written once and both parts
    // are printed as magnitudes, so yuan 0 with a negative fraction still gets its sign.
    const bool negative = yuan < 0 || fraction < 0;
    const QString whole = QString::number(negative ? -yuan : yuan);
    const QString digits = Currency::fromUnits(negative ? -fraction : fraction).toGeneral(); // "0.0005"
    // mid(1) drops the leading "0" of the fraction text and keeps the dot and its digits; a whole
    // total gets no decimals at all.
    return (negative ? QStringLiteral("-") : QString()) + whole + (fraction == 0 ? QString() : digits.mid(1));
}

QString CertPayCountText(const CertPayList& list)
{
    return QStringLiteral("共 ") + QString::number(list.count()) + QStringLiteral(" 笔");
}

QString CertPayTotalText(const CertPayList& list)
{
    return QStringLiteral("总金额 ") + ExactTotalText(list.Payments) + QStringLiteral(" 元");
}

QStringList CertPayColumnTitles()
{
    // The titles follow kShownFields, with 序号 as column 0 in front of them.
    return {QStringLiteral("序号"),
            QStringLiteral("付款帐号"),
            QStringLiteral("付款账户名称"),
            QStringLiteral("付款账户开户行名称"),
            QStringLiteral("收款账号"),
            QStringLiteral("收款账户名称"),
            QStringLiteral("收款账户开户行名称"),
            QStringLiteral("他行人行联行号"),
            QStringLiteral("收款账号是否他行标识"),
            QStringLiteral("对公对私标志"),
            QStringLiteral("预算管理"),
            QStringLiteral("功能分类"),
            QStringLiteral("经济分类"),
            QStringLiteral("支出类型"),
            QStringLiteral("预算来源"),
            QStringLiteral("关联号"),
            QStringLiteral("金额"),
            QStringLiteral("用途"),
            QStringLiteral("专用凭单号码"),
            QStringLiteral("备注")};
}

QString CertPayCellText(const TUserInput& payment, int position, int column)
{
    // Column 0 shows the row's position, not the stored SeqNo.
    if (column == 0)
        return QString::number(position);
    // Columns past 19 or below 0 give empty text.
    if (column < 1 || column > int(kShownFields.size()))
        return {};
    return payment.*kShownFields[std::size_t(column - 1)];
}
