#include "fiscal/certpayfiles.h"
#include "fuzzsupport.h"
#include "platform/gbk.h"
#include "records/amounts.h"

#include <cstdlib>

// One fiscal payment line as an imported file holds it. A line taken must come back the same
// through the line it writes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString line = Gbk::decode(FuzzBytes(data, size));
    const QString problem = CertPayItemsProblem(SplitToList(line, u'|'));
    TUserInput payment;
    if (!payment.FromLine(line) || !problem.isEmpty())
        return 0;
    TUserInput again;
    if (!again.FromLine(payment.ToLine(1)) || again.ToLine(1) != payment.ToLine(1))
        std::abort();
    return 0;
}
