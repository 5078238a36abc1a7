#include "fuzzsupport.h"
#include "paydeduct/payconfirm.h"
#include "paydeduct/payupload.h"
#include "server/paramdownload.h"
#include "server/request.h"
#include "shell/session.h"

// A reply of the pay-and-deduct online exchanges or the template list: the first byte picks the
// confirmation's mode and project path, the rest is the reply text every reader is given in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool deduct = data[0] & 1;
    const QString ectip = data[0] & 2 ? QStringLiteral("1") : QStringLiteral("0");
    const ReplyDocument document(QString::fromUtf8(FuzzBytes(data + 1, size - 1)));
    const pugi::xml_node root = document.Root();
    const auto survive = [](auto&& read) {
        try {
            read();
        } catch (const EResponseError& error) {
            (void)error.Message();
        }
    };
    survive([&] {
        const TPayChoices choices = ReadPayChoices(root);
        for (const TPayItem& item : choices.Items)
            (void)choices.usesOf(item);
    });
    survive([&] {
        TUSER session;
        TakeOverSession(root, session);
    });
    survive([&] {
        TUSER session;
        const TPayConfirmation batch = ReadConfirmation(root, deduct, ectip, session);
        (void)FormatPayTime(batch.PayTime);
    });
    survive([&] { (void)ConfirmedMessage(root); });
    survive([&] {
        QList<TModeItem> choices;
        ReadTemplateChoices(root, choices);
    });
    return 0;
}
