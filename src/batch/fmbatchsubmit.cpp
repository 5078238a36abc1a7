// The online submission of the batch screen.
#include "batch/batchlog.h"
#include "batch/batchupload.h"
#include "batch/fmbatch.h"
#include "batch/preflight.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "server/logon.h"
#include "server/request.h"
#include "server/serverconfig.h"
#include "shell/datamain.h"
#include "shell/disabledwhile.h"
#include "shell/formmain.h"
#include "shell/session.h"
#include "shell/zurevgrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>

namespace {

// The height the fail panel is given when ShowFailPanel finds it at FailPanelTooSmall or less;
// sizes {500, 0} become {300, 200}.
constexpr int FailPanelShown = 200;
constexpr int FailPanelTooSmall = 100;

} // namespace

void TFormBatch::actSubmitExecute()
{
    QString password = edtPwd->text();
    // Every early return in this lambda still reaches the clearing and wiping of the password
    // after it.
    const auto submitChecked = [&] {
        // The whole batch is checked before the password is: the clerk mends the batch first.
        if (!m_list.isEmpty() && !CheckBatch(PreflightCheck(m_list, DataMain())))
            return;
        // Any problem found here, such as with the password, is shown and nothing is sent.
        if (const auto problem = CheckBeforeSubmit(m_list, password)) {
            Dialogs().message(*problem);
            return;
        }
        // When offline, the main form's logon is tried; if the session is still offline
        // afterwards, nothing is sent.
        if (!Session().Online && FormMain())
            FormMain()->btnEnterClick();
        if (Session().Online)
            Submit(password);
    };
    submitChecked();
    edtPwd->clear();
    WipeSecret(password);
}

void TFormBatch::Submit(const QString& password)
{
    const TRequestGuard busy(this);
    // The trade type is queried on each submission, and it picks the route and reply format used
    // below.
    const int tradeType = QueryTradeType();
    // The query has shown why it failed; guessing the older family would send the batch
    // where this customer's batches do not go.
    if (tradeType == -1)
        return;
    const QDateTime now = Now();
    // The log is begun before any request, so a batch whose attempt cannot be recorded is never
    // sent.
    SubmissionLog log(m_list, DataMain().BatchLogFile(SubmissionLogName(now)), now);
    QString error;
    if (!log.Begin(&error)) {
        ShowError(QStringLiteral("无法记录本次提交，未提交：") + error);
        return;
    }
    const UploadRoute route = UploadRouteFor(tradeType);
    try {
        const ReplyDocument reply = PostRequest(route.path, UploadHeaders(),
                                                UploadBody(m_list.Batch, password, route.txCode, Session()));
        const UploadOutcome outcome = ReadUploadReply(reply.Root(), tradeType);
        // The log gets the result and refused rows before the outcome is shown.
        log.Finish(outcome.result, outcome.refusedRows());
        ShowOutcome(outcome);
    } catch (const EOutcomeUnknown& unknown) {
        // The log keeps the attempt as unknown: a second submission asks first.
        ShowError(unknown.MoneyMessage(QStringLiteral("交易流水联机查询")));
    } catch (const EResponseError& failure) {
        // A response error marks the attempt refused, unlike an unknown outcome, which stays open.
        log.Finish(LogOutcome::Refused);
        ShowError(failure.Message());
    }
}

void TFormBatch::ShowOutcome(const UploadOutcome& outcome)
{
    // A panel value other than Show or Hide leaves the fail panel as it is.
    if (outcome.failPanel == UploadOutcome::Panel::Show) {
        lblSum->setText(outcome.sumText);
        // Replaces the batch's rejected records; btnSaveClick writes these to a file.
        m_list.Failed = outcome.failed;
        SetGridRows(*grdFail, int(m_list.Failed.size()));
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
    // The panel is resized only when the splitter has two panes and the second is nearly closed,
    // so a height the clerk set above 100 is kept. qMax keeps the first pane at 0 or more when the
    // total is under 200.
    if (sizes.size() == 2 && sizes[1] <= FailPanelTooSmall) {
        const int total = sizes[0] + sizes[1];
        m_splitter->setSizes({qMax(0, total - FailPanelShown), FailPanelShown});
    }
}
