#include "fuzzsupport.h"
#include "server/refdatapackage.h"

// The bank's reference package: a gzip-compressed tar archive, its three text files converted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)ReadRefDataPackage(FuzzBytes(data, size), QStringLiteral("zhlhh_unload.tar.gz"));
    return 0;
}
