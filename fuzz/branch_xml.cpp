#include "fuzzsupport.h"
#include "records/branch.h"
#include "records/branchchoices.h"
#include "records/branchxml.h"

#include <QDir>
#include <QFileInfo>

// branch.xml and the three reference XML files the bank-code lists read: the input is each of
// them in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    (void)ChildElementSpans(bytes, DeclaresGbk(bytes));
    (void)ReferenceUtf8(bytes);
    TBranchList branches;
    branches.LoadFromFile(FuzzFile(bytes, QStringLiteral("branch.xml")));
    const QString paramDir = QFileInfo(FuzzFile(bytes, QStringLiteral("AreaPeov.xml"))).absolutePath();
    FuzzFile(bytes, QStringLiteral("OtherBank.xml"));
    FuzzFile(bytes, QStringLiteral("UBank.xml"));
    TBankChoices choices;
    LoadBankChoices(choices, paramDir);
    return 0;
}
