#include "records/branchchoices.h"

#include "records/branchxml.h"

#include <QFile>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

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
        province.Cities.emplace_back();
        ForEachChildElement(element, [&](pugi::xml_node city) {
            province.Cities.push_back({ReferenceText(city), ReferenceAttribute(city, "AreaCode")});
        });
    });
    return whole;
}

// What tells a file that changed on disk from the one parsed before.
struct FileStamp
{
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const QString& path)
{
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(file, error);
    if (error)
        return std::nullopt;
    stamp.modified = std::filesystem::last_write_time(file, error);
    if (error)
        return std::nullopt;
    return stamp;
}

std::string outletKey(std::string_view bankId, std::string_view areaId)
{
    std::string key;
    key.reserve(bankId.size() + areaId.size() + 1);
    key.append(bankId).append(1, '\0').append(areaId);
    return key;
}

// UBank.xml parsed once, with its area elements indexed by bank and area id. The screens ask
// for outlets at every change of city or bank, and the file is large.
class OutletFile
{
public:
    OutletFile(const QString& path, const FileStamp& stamp) : m_path(path), m_stamp(stamp)
    {
        m_document.Load(path);
        ForEachChildElement(m_document.Root(), [&](pugi::xml_node bank) {
            const char* bankId = bank.attribute("BankId").value();
            ForEachChildElement(bank, [&](pugi::xml_node area) {
                m_areas[outletKey(bankId, area.attribute("AreaId").value())].push_back(area);
            });
        });
    }

    bool isFor(const QString& path, const FileStamp& stamp) const
    {
        return path == m_path && stamp == m_stamp;
    }

    std::vector<TOutletChoice> outlets(const QString& bankCode, const QString& areaCode) const
    {
        std::vector<TOutletChoice> result;
        const auto found =
            m_areas.find(outletKey(bankCode.toUtf8().toStdString(), areaCode.toUtf8().toStdString()));
        if (found == m_areas.end())
            return result;
        for (pugi::xml_node area : found->second) {
            ForEachChildElement(area, [&](pugi::xml_node outlet) {
                result.push_back({ReferenceText(outlet), ReferenceAttribute(outlet, "UBankCode")});
            });
        }
        return result;
    }

private:
    QString m_path;
    FileStamp m_stamp;
    TReferenceDocument m_document;
    std::unordered_map<std::string, std::vector<pugi::xml_node>> m_areas;
};

} // namespace

void LoadBankChoices(TBankChoices& choices, const QString& paramDir)
{
    if (!choices.Banks.empty())
        return;
    choices.Banks.emplace_back();
    choices.Provinces.clear();
    choices.Provinces.push_back({QString(), {TCityChoice()}});
    if (loadBanks(choices.Banks, paramDir))
        loadProvinces(choices.Provinces, paramDir);
}

std::vector<TOutletChoice> LoadOutlets(const QString& bankCode, const QString& areaCode,
                                       const QString& paramDir)
{
    static std::unique_ptr<OutletFile> cached;
    const QString path = referenceFile(paramDir, u"UBank.xml");
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) {
        cached.reset();
        return {};
    }
    if (!cached || !cached->isFor(path, *stamp)) {
        cached.reset(); // the old file's memory goes before the new one is parsed
        cached = std::make_unique<OutletFile>(path, *stamp);
    }
    return cached->outlets(bankCode, areaCode);
}

std::vector<TOutletChoice> OutletsForChoice(const TBankChoices& choices, int province, int city, int bank,
                                            const QString& paramDir)
{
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
    return province.Cities.size() == 2 ? 1 : -1;
}

int PreselectedOutlet(const std::vector<TOutletChoice>& outlets)
{
    return outlets.size() == 2 ? 1 : -1;
}
