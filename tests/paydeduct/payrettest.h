#pragma once

#include "payonlinetest.h"

#include "paydeduct/fmsubstpayretdownload.h"
#include "server/request.h"
#include "shell/querygrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

// The result download screen against the stand-in bank's demo data, logged on as customerId.
class PayRetScreenTest : public PayOnlineTest
{
protected:
    void TearDown() override
    {
        retScreen.reset();
        PayOnlineTest::TearDown();
    }

    // Shows the screen, which logs on and loads its lists once it is on screen.
    void openScreen()
    {
        retScreen = std::make_unique<TFormSubstPayRetDownLoad>();
        retScreen->resize(1000, 700); // every row of a page in view, for clicks on it
        retScreen->show();
        waitFor([this] { return ret<QComboBox>("cbbACCNO")->count() > 1; });
        dialogs.clear(); // the logon's announcement
    }

    // Returns as soon as done; the limit is only there so that a test that waits in vain ends.
    template <class Condition> static void waitFor(Condition done, int limitMs = 60000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(done()) << "waited in vain";
    }

    template <class W> W* ret(const char* name)
    {
        W* widget = retScreen->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* name) { ret<QPushButton>(name)->click(); }
    QLineEdit* edit(const char* name) { return ret<QLineEdit>(name); }
    TQueryGrid* grid() { return ret<TQueryGrid>("DBGrid1"); }

    // Every batch since the start of time.
    void queryAll()
    {
        edit("edtSTARTDATE")->clear();
        click("SpeedButton2");
    }
    QString cell(int row, const QString& field) { return retScreen->DataSet().Text(row, field); }
    int rows() { return retScreen->DataSet().RecordCount(); }
    QStringList column(const QString& field)
    {
        QStringList texts;
        for (int row = 0; row < rows(); ++row)
            texts.append(cell(row, field));
        return texts;
    }
    // Selects the rows showing these voucher numbers, and only them.
    void select(const QStringList& creditNos)
    {
        grid()->clearSelection();
        for (int row = 0; row < rows(); ++row) {
            if (creditNos.contains(cell(row, u"凭证号码"_s)))
                grid()->selectionModel()->select(grid()->model()->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        ASSERT_EQ(grid()->SelectedRows().size(), creditNos.size());
    }
    void expectEnabled()
    {
        EXPECT_TRUE(retScreen->isEnabled());
        EXPECT_TRUE(main->isEnabled());
    }

    std::unique_ptr<TFormSubstPayRetDownLoad> retScreen;
};
