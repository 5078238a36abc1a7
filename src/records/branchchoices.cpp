/*
 * Fills the bank and province/city choice lists from the reference files in the parameter
 * directory, and answers the outlets and preselections for indexes chosen on screen. Each list
 * starts with a blank entry, so index 0 means nothing chosen and real entries begin at 1;
 * OutletsForChoice relies on this by rejecting index 0. Provinces are read only when the bank file
 * was read to its end.
 */
#include "records/branchchoices.h"

#include "records/branchxml.h"
#include "records/refdataset.h"

namespace {

QString referenceFile(const QString& paramDir, QStringView name)
{
    return paramDir + u'/' + name;
}

// Read from OtherBank.xml; false when the file could not be read to its end.
bool loadBanks(std::vector<TBankChoice>& banks, const QString& paramDir)
{
    TReferenceDocument document;
    const bool whole = document.Load(referenceFile(paramDir, u"OtherBank.xml"));
    // Runs even when Load failed, so the banks parsed before a fault are kept.
    ForEachChildElement(document.Root(), [&](pugi::xml_node bank) {
        banks.push_back({ReferenceText(bank), ReferenceAttribute(bank, "BankCode")});
    });
    return whole;
}

bool loadProvinces(std::vector<TProvinceChoice>& provinces, const QString& paramDir)
{
    TReferenceDocument document;
    const bool whole = document.Load(referenceFile(paramDir, u"AreaPeov.xml"));
    ForEachChildElement(document.Root(), [&](pugi::xml_node element) {
        TProvinceChoice& province = provinces.emplace_back();
        province.Name = ReferenceAttribute(element, "AreaName");
        // Each province's city list gets its own blank first entry, so city index 0 means no city
        // for every province.
        province.Cities.emplace_back();
        ForEachChildElement(element, [&](pugi::xml_node city) {
            province.Cities.push_back({ReferenceText(city), ReferenceAttribute(city, "AreaCode")});
        });
    });
    return whole;
}

} // namespace

void LoadBankChoices(TBankChoices& choices, const QString& paramDir)
{
    // Banks never comes back empty, because the blank entry is pushed below, so every later call
    // returns here, even after a failed load.
    if (!choices.Banks.empty())
        return;
    FinishInterruptedRefDataUpdate(paramDir);
    choices.Banks.emplace_back();
    // Banks needs no clearing: reaching this point means it was empty.
    choices.Provinces.clear();
    choices.Provinces.push_back({QString(), {TCityChoice()}});
    if (loadBanks(choices.Banks, paramDir))
        loadProvinces(choices.Provinces, paramDir);
}

std::vector<TOutletChoice> OutletsForChoice(const TBankChoices& choices, int province, int city, int bank,
                                            const QString& paramDir)
{
    // The sign checks come before the size_t casts, so a negative index never wraps into a large
    // size.
    if (province <= 0 || city <= 0 || bank <= 0 || std::size_t(province) >= choices.Provinces.size() ||
        std::size_t(bank) >= choices.Banks.size())
        return {};
    const std::vector<TCityChoice>& cities = choices.Provinces[std::size_t(province)].Cities;
    if (std::size_t(city) >= cities.size())
        return {};
    return LoadOutlets(choices.Banks[std::size_t(bank)].Code, cities[std::size_t(city)].AreaCode, paramDir);
}

int PreselectedCity(const TProvinceChoice& province)
{
    // Two entries are the blank plus exactly one real city, which sits at index 1.
    return province.Cities.size() == 2 ? 1 : -1;
}

// A sole outlet is the answer. Of several none is taken for the clerk: OK pressed without
// looking would otherwise send the payment to an outlet nobody chose.
int PreselectedOutlet(const std::vector<TOutletChoice>& outlets)
{
    return outlets.size() == 1 ? 0 : -1;
}
