#pragma once

#include "batch/batchmodel.h"

#include "platform/dialogs.h"
#include "records/paymentlog.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include <pugixml.hpp>

struct TUSER;

// The online submission of a batch as one file upload. The family (service path and
// transaction code) follows the customer's trade type.
struct UploadRoute
{
    QString path;
    QString txCode;
};
UploadRoute UploadRouteFor(int tradeType);

// The header line of the upload request.
QString UploadHeaders();

// The multipart body, in GBK: the batch as the file part, then the password and the session.
QByteArray UploadBody(const PaymentList& batch, const QString& password, const QString& txCode,
                      const TUSER& session);

// The checks before anything is sent; the box to show when one fails.
std::optional<MessageRequest> CheckBeforeSubmit(const BatchModel& model, const QString& password);

// What a checked reply means to the batch screen.
struct UploadOutcome
{
    enum class Panel
    {
        Keep,
        Show, // the refused records go into the lower panel
        Hide,
    };
    Panel failPanel = Panel::Keep;
    QString sumText; // the panel's count line
    FailList failed;
    QList<MessageRequest> boxes;             // shown in this order
    LogOutcome result = LogOutcome::Unknown; // for the submission's log

    // The 1-based positions the bank refused.
    std::vector<int> refusedRows() const;
};

// Reads a reply that passed the envelope check. root is ROOT; a null root is the reading error.
UploadOutcome ReadUploadReply(pugi::xml_node root, int tradeType);

// The refused record of one ERRITEMLIST entry.
TFailBat FailBatFromText(const QString& text);
