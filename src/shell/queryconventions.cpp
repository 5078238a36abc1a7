/*
 * Checks and formats input for the query screens: eight-digit dates, date spans, amount ranges,
 * currency codes, paging text and sort toggles. A problem comes back as a QueryInputProblem
 * holding the message and the name of the edit it concerns; nullopt means the input passes.
 */
#include "shell/queryconventions.h"

#include "records/currency.h"

namespace {

bool isLeapYear(int year)
{
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    switch (month) {
    case 2:
        return isLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

struct CurrencyEntry
{
    int code;
    const char16_t* name;
};

// Code-to-name table, searched in order by CurrencyName.
constexpr CurrencyEntry kCurrencies[] = {
    {0, u"多币种"},          {1, u"人民币"},        {12, u"英镑"},     {13, u"港币"},
    {14, u"美元"},           {15, u"瑞士法郎"},     {16, u"德国马克"}, {17, u"法国法郎"},
    {20, u"荷兰盾"},         {25, u"比利时法郎"},   {27, u"日元"},     {28, u"加拿大元"},
    {29, u"澳大利亚元"},     {31, u"西班牙比塞塔"}, {33, u"欧元"},     {40, u"奥地利先令"},
    {42, u"芬兰马克"},       {67, u"意大利里拉"},   {88, u"爱尔兰镑"}, {89, u"卢森堡法郎"},
    {90, u"葡萄牙埃斯库多"},
};

bool isBeginDate(const QString& editName)
{
    return editName.compare(BeginDateEdit(), Qt::CaseInsensitive) == 0;
}

// The number made of characters [from, from + count) of an eight-digit date.
int datePart(QStringView date, int from, int count)
{
    // Callers check for eight digits first, so toInt always gets digits here.
    return date.mid(from, count).toInt();
}

bool isEightDigits(QStringView text)
{
    if (text.size() != 8)
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

std::optional<QueryInputProblem> checkAmountFormat(const QString& amount, const QString& editName)
{
    // An empty amount means no bound and passes; anything else must parse as a Currency.
    if (amount.isEmpty() || Currency::parse(amount))
        return std::nullopt;
    return QueryInputProblem{QStringLiteral("交易金额格式不合法！标准格式为100表示100.00。"), editName};
}

} // namespace

bool IsValidDate8(const QString& text)
{
    bool yearOk = false;
    bool monthOk = false;
    bool dayOk = false;
    // Year, month and day are cut at fixed places. "20240229" passes because 2024 is a leap year;
    // "20230229" fails because February 2023 has 28 days.
    const int year = text.mid(0, 4).toInt(&yearOk);
    const int month = text.mid(4, 2).toInt(&monthOk);
    const int day = text.mid(6, 2).toInt(&dayOk);
    if (!yearOk || !monthOk || !dayOk)
        return false;
    // Years are accepted only from 1000 to 2050.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1000 || year > 2050)
        return false;
    return day <= daysInMonth(year, month);
}

std::optional<QString> CurrencyName(QStringView code, QString* error)
{
    bool ok = false;
    const int number = code.trimmed().toInt(&ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("币种代码“%1”不是有效的整数").arg(code);
        return std::nullopt;
    }
    for (const CurrencyEntry& entry : kCurrencies) {
        if (entry.code == number)
            return QString::fromUtf16(entry.name);
    }
    return QString();
}

std::optional<QueryInputProblem> istmpDate(const QString& editName, const QString& text)
{
    const QString date = text.trimmed();
    // Text shorter than eight characters is left to the caller; CheckQueryDate reports it with its
    // own message.
    if (date.size() < 8)
        return std::nullopt;
    // Only an edit named like BeginDateEdit, ignoring case, gets the start-date messages; any
    // other name gets the end-date ones.
    const bool begin = isBeginDate(editName);
    bool isInteger = false;
    // The whole trimmed text must read as an integer, so "2024-01-01" fails here with the integer
    // message before the format test.
    date.toInt(&isInteger);
    if (!isInteger)
        return QueryInputProblem{begin ? QStringLiteral("起始日期输入项应为整数！")
                                       : QStringLiteral("截止日期输入项应为整数！"),
                                 editName};
    if (!IsValidDate8(date))
        return QueryInputProblem{begin ? QStringLiteral("起始日期输入格式不合法！正确输入应为YYYYMMDD格式！")
                                       : QStringLiteral("截止日期输入格式不合法！正确输入应为YYYYMMDD格式！"),
                                 editName};
    return std::nullopt;
}

std::optional<QueryInputProblem> CheckQueryDate(const QString& editName, const QString& text,
                                                const QString& shortMessage)
{
    const QString date = text.trimmed();
    // An empty date means no limit and passes.
    if (date.isEmpty())
        return std::nullopt;
    if (date.size() < 8)
        return QueryInputProblem{shortMessage, editName};
    return istmpDate(editName, date);
}

bool WithinThreeMonths(QStringView begin, QStringView end)
{
    if (!isEightDigits(begin) || !isEightDigits(end))
        return false;
    const int beginYear = datePart(begin, 0, 4);
    const int endYear = datePart(end, 0, 4);
    const int beginMonthDay = datePart(begin, 4, 4);
    const int endMonthDay = datePart(end, 4, 4);
    // Month and day are compared as MMDD numbers, and three months is a gap of at most 300.
    // 20240115 to 20240415 gives 300 and passes; to 20240416 gives 301 and fails. Across a year,
    // 20231115 to 20240215 gives 215+1200-1115 = 300.
    if (endYear == beginYear)
        return endMonthDay - beginMonthDay <= 300;
    if (endYear - beginYear == 1)
        return endMonthDay + 1200 - beginMonthDay <= 300;
    // Returns true when the end year precedes the begin year, and false for a gap of two years or
    // more.
    return endYear < beginYear;
}

std::optional<QueryInputProblem> CheckAmountRange(const QString& lower, const QString& upper)
{
    const QString low = lower.trimmed();
    const QString high = upper.trimmed();
    if (auto problem = checkAmountFormat(low, StartMoneyEdit()))
        return problem;
    if (auto problem = checkAmountFormat(high, EndMoneyEdit()))
        return problem;
    // Both amounts passed the format checks above, so both parses hold values here. Equal bounds
    // pass, and a lower bound above the upper is reported on the start edit.
    if (!low.isEmpty() && !high.isEmpty() && *Currency::parse(high) < *Currency::parse(low))
        return QueryInputProblem{QStringLiteral("交易金额下限大于金额上限，请重新输入！"), StartMoneyEdit()};
    return std::nullopt;
}

PagingButtons PagingFor(const TPageState& paging)
{
    return {paging.CanGoPrevious(), paging.CanGoNext()};
}

QString PagesText(const TPageState& paging)
{
    // E.g. 5 pages, on page 2: "共5页 第2页".
    return QStringLiteral("共%1页 第%2页").arg(paging.Pages).arg(paging.Page);
}

QString StripSortMarker(const QString& title)
{
    // Exactly one character is removed when the title starts with either marker.
    if (title.startsWith(AscendingMarker()) || title.startsWith(DescendingMarker()))
        return title.mid(1);
    return title;
}

TSortDirection ToggleSortByField(TRecordSet& dataSet, const QString& fieldName)
{
    // When IndexFieldNames is set, the set is sorted through an index named "i" plus the field and
    // reported Descending; the index is made on first use and reused after. Otherwise the index
    // name is cleared, the set is sorted by the field name, and Ascending is reported.
    if (!dataSet.IndexFieldNames().isEmpty()) {
        const QString indexName = QStringLiteral("i") + fieldName;
        if (!dataSet.FindIndexDef(indexName))
            dataSet.AddIndexDef(indexName, fieldName, fieldName);
        dataSet.SetIndexName(indexName);
        return TSortDirection::Descending;
    }
    dataSet.SetIndexName({});
    dataSet.SetIndexFieldNames(fieldName);
    return TSortDirection::Ascending;
}
