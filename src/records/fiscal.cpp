/*
 * Maps the three fiscal reference records to and from XML, and converts a fiscal payment to and
 * from the 21 "|"-separated items of a payment file line. Each record type has a table of element
 * names and members, and load and save walk the same table. A table's order is therefore the
 * element order written and also the set of names read. ToItems and FromItems share the member
 * tables for items 5 to 14 and 16 to 19, so both directions stay aligned as long as a member is
 * added to a table rather than to one method.
 */
#include "records/fiscal.h"

#include "records/fieldtable.h"

#include <array>

const TInfoConfig CertPayerConfig{true, QStringLiteral("CertPayer.xml"), QStringLiteral("CertPayerList"),
                                  QStringLiteral("CertPayer")};
const TInfoConfig CertPayeeConfig{true, QStringLiteral("CertPayee.xml"), QStringLiteral("CertPayeeList"),
                                  QStringLiteral("CertPayee")};
const TInfoConfig CertAddInfoConfig{true, QStringLiteral("CertAddInfo.xml"),
                                    QStringLiteral("CertAddInfoList"), QStringLiteral("CertAddInfo")};

namespace {

constexpr std::array<TextField<TCertPayer>, 3> kCertPayerFields{{
    {u"AccNo", &TCertPayer::AccNo},
    {u"AccName", &TCertPayer::AccName},
    {u"CounterName", &TCertPayer::CounterName},
}};

constexpr std::array<TextField<TCertPayee>, 6> kCertPayeeFields{{
    {u"AccNo", &TCertPayee::AccNo},
    {u"AccName", &TCertPayee::AccName},
    {u"CounterName", &TCertPayee::CounterName},
    {u"UBankNo", &TCertPayee::UBankNo},
    {u"IsQRB", &TCertPayee::IsQRB},
    {u"IsPsnAcc", &TCertPayee::IsPsnAcc},
}};

constexpr std::array<TextField<TCertAddInfo>, 6> kCertAddInfoFields{{
    {u"BudgetManage", &TCertAddInfo::BudgetManage},
    {u"FuncType", &TCertAddInfo::FuncType},
    {u"EconomyType", &TCertAddInfo::EconomyType},
    {u"PayoutType", &TCertAddInfo::PayoutType},
    {u"BudgetSource", &TCertAddInfo::BudgetSource},
    {u"ProjectId", &TCertAddInfo::ProjectId},
}};

constexpr qsizetype kLineItems = 21;

// Items 5 to 14 of the line, in order.
constexpr std::array<QString TUserInput::*, 10> kMiddleItems{
    &TUserInput::RcvAccNo,   &TUserInput::RcvAccName,   &TUserInput::PayBankName, &TUserInput::RcvBankName,
    &TUserInput::RcvUBankNo, &TUserInput::BudgetManage, &TUserInput::FuncType,    &TUserInput::EconomyType,
    &TUserInput::PayoutType, &TUserInput::BudgetSource,
};

// Items 16 to 19.
constexpr std::array<QString TUserInput::*, 4> kTailItems{
    &TUserInput::VoucherNo,
    &TUserInput::Usage,
    &TUserInput::Remark,
    &TUserInput::Amount,
};

const QString kOurBankFlag = QStringLiteral("1-澄行");
const QString kOtherBankFlag = QStringLiteral("2-他行");
const QString kPersonalKind = QStringLiteral("对私账号");
const QString kCorporateKind = QStringLiteral("对公账号");

// Text that does not parse counts as zero, so it is refused just like 0 or a negative amount.
bool isPositiveAmount(const QString& text)
{
    return Currency::parse(text).value_or(Currency()) > Currency();
}

} // namespace

void TCertPayer::LoadFromXML(pugi::xml_node element)
{
    LoadTextFields(*this, element, kCertPayerFields);
}

void TCertPayer::SaveToXML(pugi::xml_node parent) const
{
    SaveTextFields(*this, AddElement(parent, u"CertPayer"), kCertPayerFields);
}

void TCertPayee::LoadFromXML(pugi::xml_node element)
{
    LoadTextFields(*this, element, kCertPayeeFields);
}

void TCertPayee::SaveToXML(pugi::xml_node parent) const
{
    SaveTextFields(*this, AddElement(parent, u"CertPayee"), kCertPayeeFields);
}

void TCertAddInfo::LoadFromXML(pugi::xml_node element)
{
    LoadTextFields(*this, element, kCertAddInfoFields);
}

void TCertAddInfo::SaveToXML(pugi::xml_node parent) const
{
    SaveTextFields(*this, AddElement(parent, u"CertAddInfo"), kCertAddInfoFields);
}

QStringList TUserInput::ToItems(int n) const
{
    QStringList items;
    items.reserve(kLineItems);
    // The sequence number is n padded to three digits: 7 gives "007", while 1234 stays "1234". Any
    // flag other than the 澄行 one is written as "2", including the entry screen's "0-他行".
    items << QString::number(n).rightJustified(3, u'0') << PayAccNo << PayAccName
          << (RcvBankFlag == kOurBankFlag ? QStringLiteral("1") : QStringLiteral("2"));
    for (QString TUserInput::*member : kMiddleItems)
        items << this->*member;
    // Item 15 is always written empty, and FromItems skips it.
    items << QString();
    for (QString TUserInput::*member : kTailItems)
        items << this->*member;
    // Anything other than 对私账号 is written as "U".
    items << (AccKind == kPersonalKind ? QStringLiteral("P") : QStringLiteral("U")) << ProjectId;
    return items;
}

QString TUserInput::ToLine(int n) const
{
    return ToItems(n).join(u'|');
}

bool TUserInput::FromLine(const QString& line)
{
    return FromItems(line.split(u'|'));
}

bool TUserInput::FromItems(const QStringList& items)
{
    // items[18] is the amount, item 19 in the 1-based count. The check comes before any
    // assignment, so a refused line leaves every member as it was.
    if (items.size() < kLineItems || !isPositiveAmount(items[18]))
        return false;
    SeqNo = items[0];
    PayAccNo = items[1];
    PayAccName = items[2];
    // Only "1" means 澄行; any other flag text is read back as the import form "2-他行".
    RcvBankFlag = items[3] == u"1" ? kOurBankFlag : kOtherBankFlag;
    for (size_t i = 0; i < kMiddleItems.size(); ++i)
        this->*kMiddleItems[i] = items[qsizetype(4 + i)];
    for (size_t i = 0; i < kTailItems.size(); ++i)
        this->*kTailItems[i] = items[qsizetype(15 + i)];
    // Only "P" is personal; "U" or anything else becomes 对公账号.
    AccKind = items[19] == u"P" ? kPersonalKind : kCorporateKind;
    ProjectId = items[20];
    return true;
}
