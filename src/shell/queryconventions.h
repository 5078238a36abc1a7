#pragma once

#include "shell/recordset.h"

#include <QString>
#include <QStringView>

#include <optional>

// What the query screens share apart from their widgets: the account entries of their account
// boxes, the currency names of the older replies, the checks of dates and amounts with the
// messages they show, and the sort toggle of the result grids.

// One account of an account box; the box owns it with its entry.
struct TACCItem
{
    QString Caption; // the entry's text, built by the screen
    QString AccNo;   // the value sent in queries
    QString AccName;
    QString AccType; // the account's relation to the customer, as the server sends it
    QString BankName;
    QString AccCur; // as the server sends it
};

// An eight-digit YYYYMMDD date with year 1000..2050; false also when a part is not a number.
bool IsValidDate8(const QString& text);

// The first entry of an account box that asks for a choice (it has no account).
inline QString ChooseAccountText()
{
    return QStringLiteral("***请选择***");
}

// The display name of a numeric currency code of the older replies; empty for a number not in the
// table. nullopt, with *error saying why, when the code is not an integer.
std::optional<QString> CurrencyName(QStringView code, QString* error = nullptr);

// A failed input check: the message to show and the control (object name) to focus.
struct QueryInputProblem
{
    QString message;
    QString focus;
};

// The object names of the query inputs.
inline QString BeginDateEdit()
{
    return QStringLiteral("edtBeginDate");
}
inline QString EndDateEdit()
{
    return QStringLiteral("edtEndDate");
}
inline QString StartMoneyEdit()
{
    return QStringLiteral("edtStartMoney");
}
inline QString EndMoneyEdit()
{
    return QStringLiteral("edtEndMoney");
}

// The check of a date edit (edtBeginDate or edtEndDate, any letter case) as it is typed: a text
// shorter than eight characters passes (it is not finished), eight must be a valid YYYYMMDD.
// nullopt when acceptable.
std::optional<QueryInputProblem> istmpDate(const QString& editName, const QString& text);

// The check of a date edit when a query is sent: a non-empty text shorter than eight characters
// gives shortMessage, a longer one must pass istmpDate. An empty text passes here (whether it
// may be empty is the screen's rule).
std::optional<QueryInputProblem> CheckQueryDate(const QString& editName, const QString& text,
                                                const QString& shortMessage);

// At most three months from begin to end, both YYYYMMDD, counted on month and day numbers
// (0115 to 0415 passes, 0115 to 0416 does not; 1115 to the next 0215 passes). An end before the
// begin passes. False for texts that are not eight digits.
bool WithinThreeMonths(QStringView begin, QStringView end);
inline QString ThreeMonthsMessage()
{
    return QStringLiteral("查询时间段不能超过3个月！");
}

// The amount range of a query: each non-empty amount must be an amount, and the upper one not
// below the lower one. Empty amounts mean no limit.
std::optional<QueryInputProblem> CheckAmountRange(const QString& lower, const QString& upper);

// The paging buttons after a reply: "上一页" and "下一页" enabled or not.
struct PagingButtons
{
    bool previous = false;
    bool next = false;
};
PagingButtons PagingFor(const TPageState& paging);
// "共3页 第2页", beside the paging buttons.
QString PagesText(const TPageState& paging);

// The grid titles' sort markers.
inline QString AscendingMarker()
{
    return QStringLiteral("▲");
}
inline QString DescendingMarker()
{
    return QStringLiteral("▼");
}
// title without a leading "▲" or "▼".
QString StripSortMarker(const QString& title);

enum class TSortDirection
{
    Ascending,
    Descending
};

// The title click of a result grid: the data set keeps the toggle. When it is sorted ascending
// by field names, the next click sorts descending by the clicked field through a named index
// "i" + field (made when missing); otherwise ascending by the clicked field. Returns the
// direction now in force, for the clicked title's marker.
TSortDirection ToggleSortByField(TRecordSet& dataSet, const QString& fieldName);
