#pragma once

#include "batch/batchmodel.h"
#include "records/payinfo.h"
#include "shell/datamain.h"
#include "support/testworld.h"

#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The record lines of a batch, numbered as the export numbers them.
QStringList RecordLines(const PaymentList& batch);

// A data directory with a small payer book and payee books, and payments made from them; its data
// service is DataMain() for the test.
class BatchFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    TPayMoneyInfo payment(int payer, int payee, const char* amount, const QString& usage) const;
    // A payment to another bank's account that is only in the local book.
    TPayMoneyInfo paymentToOtherBank(const char* amount) const;

    TestWorld world;
    TempDataDir& dir = world.dir;
    std::unique_ptr<TDataMain>& data = world.data;
};
