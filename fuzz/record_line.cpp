#include "batch/batchtext.h"
#include "fuzzsupport.h"
#include "records/fiscal.h"
#include "records/payinfo.h"

// A batch text file as the clerk imports it, every line also read as a fiscal payment line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const NumberedLine& line : ImportLines(FuzzBytes(data, size))) {
        (void)RecordLineProblem(line.text);
        TPayMoneyInfo payment;
        if (payment.FromLine(line.text))
            (void)payment.ToLine(line.number);
        TUserInput fiscal;
        if (fiscal.FromLine(line.text))
            (void)fiscal.ToLine(line.number);
    }
    return 0;
}
