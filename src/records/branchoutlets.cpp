#include "records/branchchoices.h"

#include "platform/gbk.h"
#include "records/branchxml.h"
#include "records/refdataset.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

// What tells a file that changed on disk from the one indexed before.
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

std::size_t outletKey(std::string_view bankId, std::string_view areaId)
{
    std::string key;
    key.reserve(bankId.size() + areaId.size() + 1);
    key.append(bankId).append(1, '\0').append(areaId);
    return std::hash<std::string>()(key);
}

// UBank.xml indexed once: where each area element of each bank stands. The screens ask for
// outlets at every change of city or bank, and the file runs to tens of MB, so it is parsed one
// bank at a time and only the bank asked for is parsed again; no whole-file tree is kept.
class OutletFile
{
public:
    OutletFile(const QString& path, const FileStamp& stamp) : m_path(path), m_stamp(stamp), m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            return;
        const QByteArray head = m_file.peek(256);
        m_gbk = DeclaresGbk(head);
        if (m_gbk) {
            const uchar* mapped = m_file.size() > 0 ? m_file.map(0, m_file.size()) : nullptr;
            m_text =
                mapped ? QByteArrayView(mapped, m_file.size()) : QByteArrayView(m_read = m_file.readAll());
        } else {
            m_read = ReferenceUtf8(m_file.readAll());
            m_text = m_read;
        }
        m_banks = ChildElementSpans(m_text, m_gbk);
        index();
    }

    bool isFor(const QString& path, const FileStamp& stamp) const
    {
        return path == m_path && stamp == m_stamp;
    }

    std::vector<TOutletChoice> outlets(const QString& bankCode, const QString& areaCode) const
    {
        std::vector<TOutletChoice> result;
        const QByteArray bankId = bankCode.toUtf8();
        const QByteArray areaId = areaCode.toUtf8();
        const std::size_t key = outletKey(bankId.toStdString(), areaId.toStdString());
        const auto [first, last] = std::equal_range(m_areas.begin(), m_areas.end(), AreaEntry{key, 0, 0});
        TReferenceDocument bank;
        std::uint32_t parsedBank = UINT32_MAX;
        for (auto entry = first; entry != last; ++entry) {
            if (entry->bank != parsedBank) {
                parse(bank, entry->bank);
                parsedBank = entry->bank;
            }
            if (QByteArrayView(bank.Root().attribute("BankId").value()) != bankId)
                continue;
            const pugi::xml_node area = childElement(bank.Root(), entry->area);
            if (QByteArrayView(area.attribute("AreaId").value()) != areaId)
                continue;
            ForEachChildElement(area, [&](pugi::xml_node outlet) {
                result.push_back({ReferenceText(outlet), ReferenceAttribute(outlet, "UBankCode")});
            });
        }
        return result;
    }

private:
    struct AreaEntry
    {
        std::size_t key;
        std::uint32_t bank; // index into m_banks
        std::uint32_t area; // index among the bank's child elements
        bool operator<(const AreaEntry& other) const { return key < other.key; }
    };

    void index()
    {
        TReferenceDocument bank;
        for (std::size_t i = 0; i < m_banks.size(); ++i) {
            parse(bank, std::uint32_t(i));
            const char* bankId = bank.Root().attribute("BankId").value();
            std::uint32_t area = 0;
            ForEachChildElement(bank.Root(), [&](pugi::xml_node element) {
                m_areas.push_back(
                    {outletKey(bankId, element.attribute("AreaId").value()), std::uint32_t(i), area++});
            });
        }
        // Stable, so that the areas of one key stay in file order.
        std::stable_sort(m_areas.begin(), m_areas.end());
    }

    void parse(TReferenceDocument& document, std::uint32_t bank) const
    {
        const TByteSpan span = m_banks[bank];
        const QByteArrayView bytes = m_text.sliced(span.start, span.end - span.start);
        document.ParseUtf8(m_gbk ? Gbk::decode(bytes).toUtf8() : bytes.toByteArray());
    }

    static pugi::xml_node childElement(pugi::xml_node parent, std::uint32_t index)
    {
        for (pugi::xml_node child : parent.children()) {
            if (child.type() == pugi::node_element && index-- == 0)
                return child;
        }
        return {};
    }

    QString m_path;
    FileStamp m_stamp;
    QFile m_file;
    QByteArray m_read; // the text when the file could not be mapped or is not GBK
    QByteArrayView m_text;
    bool m_gbk = false;
    std::vector<TByteSpan> m_banks;
    std::vector<AreaEntry> m_areas;
};

} // namespace

std::vector<TOutletChoice> LoadOutlets(const QString& bankCode, const QString& areaCode,
                                       const QString& paramDir)
{
    static std::unique_ptr<OutletFile> cached;
    FinishInterruptedRefDataUpdate(paramDir);
    const QString path = paramDir + QStringLiteral("/UBank.xml");
    const std::optional<FileStamp> stamp = stampOf(path);
    if (!stamp) {
        cached.reset();
        return {};
    }
    if (!cached || !cached->isFor(path, *stamp)) {
        cached.reset(); // the old file's memory goes before the new one is read
        cached = std::make_unique<OutletFile>(path, *stamp);
    }
    return cached->outlets(bankCode, areaCode);
}
