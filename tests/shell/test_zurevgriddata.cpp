/*
 * Checks how TZurevGrid fills cell text from a TZurevDataSet. A column whose field is "#" shows
 * the row number, and other fields are read from the dataset by record number, but only for rows
 * that have a record. OnGetFieldText rewrites dataset text first, then OnGetCellText rewrites the
 * cell text. When the dataset is destroyed, the grid drops its pointer to it.
 */
#include "shell/zurevgrid.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dataset of named records, one field "Name".
class NameDataSet final : public TZurevDataSet
{
public:
    explicit NameDataSet(QStringList names) : m_names(std::move(names)) {}
    bool Active() const override { return m_active; }
    int RecordCount() const override { return int(m_names.size()); }
    // recNo is 1-based, so row 2 reads m_names[1]. Asking for any field other than "Name" gives
    // nullopt, which the grid shows as empty text.
    std::optional<QString> FieldText(int recNo, const QString& field) const override
    {
        if (field != u"Name")
            return std::nullopt;
        return m_names.at(recNo - 1);
    }
    // Left public so a test can switch the dataset off; while inactive, even the row-number column
    // is empty.
    bool m_active = true;

private:
    QStringList m_names;
};

class GridDataTest : public ::testing::Test
{
protected:
    GridDataTest()
    {
        grid.Columns().Clear();
        grid.Columns().Add(QStringLiteral("序号"), 40).SetField(QStringLiteral("#"));
        grid.Columns().Add(QStringLiteral("户名"), 120).SetField(QStringLiteral("Name"));
        grid.Columns().Add(QStringLiteral("别名"), 120).SetField(QStringLiteral("Alias"));
        grid.Columns().Add(QStringLiteral("备注"), 120);
        grid.SetDataSet(dataSet.get());
        // Five rows over three records, so rows 4 and 5 exist but have no record; the tests expect
        // their dataset cells to be empty.
        grid.SetTotalRowCount(5);
    }

    std::unique_ptr<NameDataSet> dataSet = std::make_unique<NameDataSet>(
        QStringList{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    TZurevGrid grid;
};

} // namespace

TEST_F(GridDataTest, RowNumbersAndFieldsAsFarAsTheRecordsGo)
{
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid.GetCellText(0, row), QString::number(row));
    EXPECT_EQ(grid.GetCellText(0, 4), QString());
    EXPECT_EQ(grid.GetCellText(1, 2), QStringLiteral("乙"));
    EXPECT_EQ(grid.GetCellText(1, 4), QString());
    EXPECT_EQ(grid.GetCellText(2, 1), QString()) << "no such field";
    EXPECT_EQ(grid.GetCellText(3, 1), QString()) << "no field named";

    dataSet->m_active = false;
    EXPECT_EQ(grid.GetCellText(0, 1), QString());
}

TEST_F(GridDataTest, EventsRefineTheDatasetText)
{
    QStringList fieldsAsked;
    grid.OnGetFieldText = [&fieldsAsked](const QString& field, int recNo, QString& text) {
        fieldsAsked.append(field + QString::number(recNo));
        text = QStringLiteral("[") + text + QStringLiteral("]");
    };
    grid.OnGetCellText = [](int col, int row, QString& text) {
        if (col == 3)
            text = QStringLiteral("备注") + QString::number(row);
        else if (col == 1)
            text += QStringLiteral("!");
    };
    // Row 1, column 1: the dataset gives "甲", OnGetFieldText wraps it to "[甲]", and OnGetCellText
    // appends "!".
    EXPECT_EQ(grid.GetCellText(1, 1), QStringLiteral("[甲]!"));
    EXPECT_EQ(grid.GetCellText(3, 2), QStringLiteral("备注2"));
    EXPECT_EQ(grid.GetCellText(0, 2), QStringLiteral("2")) << "row numbers do not go through OnGetFieldText";
    EXPECT_EQ(fieldsAsked, QStringList{QStringLiteral("Name1")});
}

TEST_F(GridDataTest, DestroyedDatasetIsDropped)
{
    grid.OnGetCellText = [](int col, int row, QString& text) {
        if (col == 3)
            text = QString::number(row);
    };
    // After the reset, the grid reports no dataset, so only text from OnGetCellText remains.
    dataSet.reset();
    EXPECT_EQ(grid.DataSet(), nullptr);
    EXPECT_EQ(grid.GetCellText(1, 1), QString());
    EXPECT_EQ(grid.GetCellText(3, 2), QStringLiteral("2"));
    (void)grid.grab(); // paints without the dataset
}
