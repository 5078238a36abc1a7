// The online submission of the batch screen.
#include "batch/batchupload.h"
#include "batch/fmbatch.h"
#include "platform/dialogs.h"
#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "shell/disabledwhile.h"
#include "shell/formmain.h"
#include "shell/session.h"
#include "shell/zurevgrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>

namespace {

constexpr int FailPanelShown = 200;
constexpr int FailPanelTooSmall = 100;

} // namespace

void TFormBatch::actSubmitExecute()
{
    QString password = edtPwd->text();
    if (const auto problem = CheckBeforeSubmit(m_model, password)) {
        Dialogs().message(*problem);
    } else {
        if (!Session().Online && FormMain())
            FormMain()->btnEnterClick();
        if (Session().Online)
            Submit(password);
    }
    edtPwd->clear();
    WipeSecret(password);
}

void TFormBatch::Submit(const QString& password)
{
    const TRequestGuard busy(this);
    try {
        const int tradeType = QueryTradeType();
        const UploadRoute route = UploadRouteFor(tradeType);
        const ReplyDocument reply = PostRequest(route.path, UploadHeaders(),
                                                UploadBody(m_model.Batch, password, route.txCode, Session()));
        ShowOutcome(ReadUploadReply(reply.Root(), tradeType));
    } catch (const EResponseError& error) {
        ShowError(error.Message());
    }
}

void TFormBatch::ShowOutcome(const UploadOutcome& outcome)
{
    if (outcome.failPanel == UploadOutcome::Panel::Show) {
        lblSum->setText(outcome.sumText);
        m_model.Failed = outcome.failed;
        SetGridRows(*grdFail, int(m_model.Failed.size()));
        ShowFailPanel();
    } else if (outcome.failPanel == UploadOutcome::Panel::Hide) {
        gbFail->hide();
    }
    for (const MessageRequest& box : outcome.boxes)
        Dialogs().message(box);
}

void TFormBatch::ShowFailPanel()
{
    gbFail->show();
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() == 2 && sizes[1] <= FailPanelTooSmall) {
        const int total = sizes[0] + sizes[1];
        m_splitter->setSizes({qMax(0, total - FailPanelShown), FailPanelShown});
    }
}
