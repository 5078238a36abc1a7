#include "batch/batchmodel.h"
#include "fuzzsupport.h"
#include "records/fiscal.h"
#include "records/payinfo.h"
#include "records/xmlstore.h"

#include <QFileInfo>

namespace {

template <class Record> void load(const TInfoConfig& config, const QString& path)
{
    TInfoConfig fromFile = config;
    fromFile.InParamDir = false;
    fromFile.FileName = path;
    std::vector<Record> list;
    LoadList(list, fromFile, QString());
}

} // namespace

// The XML books and the batch work file as they lie in param: the same bytes through every store.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = FuzzFile(FuzzBytes(data, size), QStringLiteral("store.xml"));
    load<TPayerInfo>(PayerConfig, path);
    load<TPayeeInfo>(PayeeConfig, path);
    BatchModel batch;
    batch.load(path);
    load<TCertPayer>(CertPayerConfig, path);
    load<TCertPayee>(CertPayeeConfig, path);
    load<TCertAddInfo>(CertAddInfoConfig, path);
    return 0;
}
