/*
 * Checks the XML record helpers at three levels: the single-element readers and writers on an
 * in-memory pugixml document, the byte form that GbXmlBytes produces and ParseGbXml reads back,
 * and the SaveList/LoadList pair on a temporary data directory. Sample is the record type for the
 * list tests. Its load reads the same child names its save writes, so a saved list reads back
 * field for field. kConfig gives the file, root and item names that SaveList and LoadList both
 * use.
 */
#include "platform/gbk.h"
#include "records/xmlstore.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

namespace {

struct Sample final : TPayInfoBase
{
    QString Name;
    Currency Money;
    void LoadFromXML(pugi::xml_node element) override
    {
        Name = ChildText(element, u"Name");
        Money = ChildCurrency(element, u"Money");
    }
    // Appends a fresh Item under parent on each call, so saving three records gives three Item
    // children in list order.
    void SaveToXML(pugi::xml_node parent) const override
    {
        pugi::xml_node item = AddElement(parent, u"Item");
        SetChildText(item, u"Name", Name);
        SetChildCurrency(item, u"Money", Money);
    }
};

const TInfoConfig kConfig{true, QStringLiteral("Sample.xml"), QStringLiteral("Root"), QStringLiteral("Item")};

// EXPECT_TRUE only records a failure, so a literal that does not parse still returns a document
// and the later checks report against it.
pugi::xml_document parse(const char* utf8)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(utf8));
    return doc;
}

} // namespace

TEST(XmlStore, ReadingHelpersTrimAndFallBack)
{
    // Each element covers one reader case: A has padding to trim, B and C are empty in both
    // spellings, D is a decimal, E is not an integer and F is.
    const auto doc = parse("<R><A>  123 </A><B/><C></C><D>12.50</D><E>x1</E><F>4</F></R>");
    EXPECT_EQ(ChildText(doc, u"A"), u"123");
    EXPECT_EQ(ChildText(doc, u"B", QStringLiteral("d")), u"d");
    EXPECT_EQ(ChildText(doc, u"C", QStringLiteral("d")), u"d");
    EXPECT_EQ(ChildText(doc, u"a", QStringLiteral("d")), u"d"); // names are case-sensitive
    EXPECT_DOUBLE_EQ(ChildReal(doc, u"D", 0), 12.5);
    EXPECT_EQ(ChildInt(doc, u"E", 7), 7);
    EXPECT_EQ(ChildInt(doc, u"F", 7), 4);
    EXPECT_EQ(ChildInt(doc, u"B", 0), 0);
    EXPECT_EQ(SelectElement(doc, u"R").name(), std::string("R"));
    // An empty name matches any element, so the search lands on E, the one whose text is x1. F
    // holds 4, so asking for 5 gives a null node.
    EXPECT_EQ(FindElement(doc, u"", u"x1").name(), std::string("E"));
    EXPECT_FALSE(FindElement(doc, u"F", u"5"));
}

TEST(XmlStore, WritingHelpersReplaceTextAndFormatNumbers)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("R");
    // The second call overwrites the text of the existing A rather than adding another, as the
    // expected bytes show.
    SetChildText(root, u"A", QStringLiteral("one"));
    SetChildText(root, u"A", QStringLiteral("two"));
    SetChildReal(root, u"Z", 0);
    SetChildReal(root, u"N", 1234.5);
    SetChildInt(root, u"I", -3);
    const QByteArray bytes = GbXmlBytes(doc);
    EXPECT_EQ(bytes, QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n"
                                "<R><A>two</A><Z>0</Z><N>1234.5</N><I>-3</I></R>\r\n"));
}

TEST(XmlStore, ListRoundTripsExactlyInGbkOnDisk)
{
    TempDataDir dir;
    std::vector<Sample> list(3);
    // The name mixes markup characters, quotes and the sequence that ends a CDATA section, so
    // escaping must be exact for it to come back unchanged.
    list[0].Name = QStringLiteral("东方 A]]>B \"引号\" <&>");
    list[0].Money = *Currency::parse(u"1234.5");
    list[1].Name = QStringLiteral("誠東工资😀");
    list[2].Money = *Currency::parse(u"0.05");
    ASSERT_TRUE(SaveList(list, kConfig, dir.path()));

    const QByteArray onDisk = dir.read(QStringLiteral("Sample.xml"));
    EXPECT_TRUE(onDisk.startsWith("<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n"));
    // The text is stored on disk as GBK bytes, not as UTF-8 or character references.
    EXPECT_TRUE(onDisk.contains(Gbk::encode(u"誠東工资")));

    std::vector<Sample> back;
    ASSERT_TRUE(LoadList(back, kConfig, dir.path()));
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(back[i].Name, list[i].Name);
        EXPECT_EQ(back[i].Money, list[i].Money);
    }
}

TEST(XmlStore, DamagedMissingOrForeignFilesGiveEmptyLists)
{
    TempDataDir dir;
    std::vector<Sample> list(1);
    // With no file yet the load fails, and it still clears the list it was given.
    EXPECT_FALSE(LoadList(list, kConfig, dir.path()));
    EXPECT_TRUE(list.empty());

    // An unclosed root fails to parse, and the list is emptied again.
    dir.write(QStringLiteral("Sample.xml"), "<Root><Item><Name>a</Name></Item>");
    list.resize(1);
    EXPECT_FALSE(LoadList(list, kConfig, dir.path()));
    EXPECT_TRUE(list.empty());

    // A well-formed file with another root is not an error, but it yields no records.
    dir.write(QStringLiteral("Sample.xml"), "<Other><Item><Name>a</Name></Item></Other>");
    EXPECT_TRUE(LoadList(list, kConfig, dir.path()));
    EXPECT_TRUE(list.empty());

    ASSERT_TRUE(SaveList(std::vector<Sample>{}, kConfig, dir.path()));
    EXPECT_EQ(dir.read(QStringLiteral("Sample.xml")),
              QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\" standalone=\"yes\"?>\r\n<Root/>\r\n"));
}

TEST(XmlStore, TextOfOnlyBlanksSurvivesARoundTrip)
{
    // A purpose of one space is what the record line writes for an empty purpose.
    pugi::xml_document doc;
    SetChildText(doc.append_child("R"), u"Usage", QStringLiteral(" "));
    pugi::xml_document back;
    ASSERT_TRUE(ParseGbXml(back, GbXmlBytes(doc)));
    // The raw text node is read because ChildText trims and would report the single space as
    // empty.
    EXPECT_STREQ(SelectElement(back, u"Usage").first_child().value(), " ");
}
