/*
 * Checks that cancelling a long conversion from its progress box leaves the pay work untouched. A
 * one-line file is converted first so there is work to keep. A 20,000-line file is then converted
 * while CancelAt, an application-wide event filter, presses Cancel part-way. Afterwards the
 * records, the exported flag, the grid rows and the dialogs must be as before, and converting the
 * same file again must take every line.
 */
#include "payfiletest.h"

#include "paydeduct/fmfilechange.h"
#include "platform/gbk.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

// A long conversion cancelled from its progress box: what was in work stays as it was, nothing is
// added and nothing is said.

namespace {

// Presses the progress box's own Cancel button once the conversion has reported `atRows` rows done.
// The box is found when it gets its title, before the conversion starts.
class CancelAt : public QObject
{
public:
    explicit CancelAt(int atRows) : m_atRows(atRows) { qApp->installEventFilter(this); }
    ~CancelAt() override { qApp->removeEventFilter(this); }

    int pressedAt = -1;
    int total = 0;

protected:
    // The box is caught on its title change rather than when shown, so the valueChanged hook is in
    // place before the first progress is reported; pressedAt < 0 keeps a second title change from
    // connecting the hook again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QProgressDialog*>(watched);
        if (event->type() == QEvent::WindowTitleChange && box && box->objectName() == u"ProgressConvert" &&
            pressedAt < 0) {
            auto* bar = box->findChild<QProgressBar*>();
            auto* cancel = box->findChild<QPushButton*>();
            EXPECT_TRUE(bar && cancel);
            if (bar && cancel) {
                QObject::connect(bar, &QProgressBar::valueChanged, this, [this, bar, cancel](int value) {
                    // The box is pressed once only, and only at or past m_atRows, so the cancel
                    // lands mid-run; total keeps the bar's maximum so the test can show the press
                    // came before the end.
                    if (pressedAt >= 0 || value < m_atRows)
                        return;
                    pressedAt = value;
                    total = bar->maximum();
                    cancel->click();
                });
            }
        }
        // Every event passes on unchanged; the filter only watches.
        return false;
    }

private:
    const int m_atRows;
};

class ConvertCancel : public PayFileTest
{
protected:
    void SetUp() override
    {
        TPayTemplate t;
        t.Money = u"3"_s;
        t.Columns = {{u"姓名"_s, u"1"_s}, {u"账号"_s, u"2"_s}, {u"金额"_s, u"3"_s}};
        const QString path = dir.file(u"dfdk/t.xml"_s);
        ASSERT_TRUE(SavePayTemplate(t, path));
        ASSERT_TRUE(SaveTemplatePointer(data->DfdkFile(u"templet.xml"_s), path));
    }

    void convert(TfmPayFile& screen, const QString& path)
    {
        dialogs.openFile(path);
        ModalScript<TFormFileChange> range([](TFormFileChange& dialog) { dialog.accept(); });
        trigger(screen, u"acExchange"_s);
    }
};

TEST_F(ConvertCancel, CancelledConversionAddsNothingAndTheSameFileConvertsWhole)
{
    TfmPayFile screen;
    screen.show();
    dir.write(u"one.txt"_s, Gbk::encode(u"張東|6222000000000001|10.00|\r\n"_s));
    convert(screen, dir.file(u"one.txt"_s));
    ASSERT_EQ(work().PayRecords, QStringList{u"張東|6222000000000001|10.00"_s});
    // Setting the flag lets the test see whether the cancelled run clears it, as the later whole
    // conversion does.
    work().Exported = true;
    dialogs.clear();
    const int rowsBefore = grid(screen, u"sgtemp"_s)->RowCount();

    constexpr int kLines = 20'000;
    QString text;
    for (int i = 1; i <= kLines; ++i)
        text += QStringLiteral("员工%1|6222%2|%3.50|\r\n")
                    .arg(i)
                    .arg(i, 12, 10, QLatin1Char('0'))
                    .arg(i % 900 + 1);
    dir.write(u"large.txt"_s, Gbk::encode(text));
    {
        // The filter lives only in this block, so its destructor removes it before the second
        // conversion, which then runs to the end.
        CancelAt cancel(2048);
        convert(screen, dir.file(u"large.txt"_s));
        ASSERT_GT(cancel.pressedAt, 0) << "the conversion never reported progress";
        EXPECT_LT(cancel.pressedAt, cancel.total);
        EXPECT_EQ(cancel.total, kLines);
    }
    EXPECT_EQ(work().PayRecords, QStringList{u"張東|6222000000000001|10.00"_s});
    EXPECT_TRUE(work().Exported) << "nothing new to lose on closing";
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(grid(screen, u"sgtemp"_s)->RowCount(), rowsBefore);
    EXPECT_FALSE(screen.findChild<QProgressDialog*>()) << "the box is gone";

    convert(screen, dir.file(u"large.txt"_s));
    ASSERT_EQ(work().PayRecords.size(), 1 + kLines);
    EXPECT_EQ(work().PayRecords.constLast(), u"员工20000|6222000000020000|201.50");
    EXPECT_FALSE(work().Exported);
}

} // namespace
