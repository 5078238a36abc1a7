#pragma once

#include <QString>

#include <vector>

// The other-bank reference lists a clerk chooses a payee's bank from: banks (OtherBank.xml),
// provinces with their cities (AreaPeov.xml) and each bank's outlets per city (UBank.xml), all in
// the parameter directory. The files are read in the encoding they declare; "gb2312" is read as
// GBK, which holds every character the reference-data update writes.

struct TBankChoice
{
    QString Name;
    QString Code;
};

struct TCityChoice
{
    QString Name;
    QString AreaCode;
};

struct TProvinceChoice
{
    QString Name;
    std::vector<TCityChoice> Cities; // behind an empty first entry
};

struct TOutletChoice
{
    QString Name;
    QString UBankNo;
};

struct TBankChoices
{
    std::vector<TBankChoice> Banks;         // behind an empty first entry
    std::vector<TProvinceChoice> Provinces; // behind an empty first entry
};

// Fills the bank and province lists once: when the bank list already has entries nothing is
// reloaded. A missing or damaged file stops the filling there, keeping what was read before.
void LoadBankChoices(TBankChoices& choices, const QString& paramDir);

// The outlets of the bank within the area, in file order. The parsed file is kept between calls
// and read again once it changes on disk.
std::vector<TOutletChoice> LoadOutlets(const QString& bankCode, const QString& areaCode,
                                       const QString& paramDir);

// The outlets for the entries chosen in the lists (indexes into choices): empty unless a real
// city and a real bank (index above 0) are chosen.
std::vector<TOutletChoice> OutletsForChoice(const TBankChoices& choices, int province, int city, int bank,
                                            const QString& paramDir);

// What the choosing screens preselect: the one real city of a province, and a sole outlet.
// -1 selects nothing.
int PreselectedCity(const TProvinceChoice& province);
int PreselectedOutlet(const std::vector<TOutletChoice>& outlets);
