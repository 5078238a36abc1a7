#pragma once

#include "platform/dialogs.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>

#include <pugixml.hpp>

struct TUSER;

// A reviewer the batch may go to next.
struct TPayChecker
{
    QString name;
    QString id;
};

// The new batch as the upload reply describes it, and what the confirmation sends back.
struct TPayConfirmation
{
    // Shown.
    QString PayNum;
    QString PayTime; // YYYY-MM-DD hh:mm:ss
    QString Amount;  // in capitals
    QString AmtNum;
    QString Use;
    QString Maker;
    QString AccNo;
    QString AccName;
    QString Bank;
    // Kept from the reply and sent back unchanged, in the reply's order.
    QString CREDITNO, PROCESSIDX, ISENCRYPT, TXFLAG, USEOFCODE, ISMANAGER, BILLDESC, BILLCODE, ISCHECKACC,
        SENDFILE, MD5, SELECTOPER;
    QString IS_PAY;    // "1" for 批量代扣
    QString ECTIPFLAG; // the project's ITEMECTIP
    QList<TPayChecker> Checkers;

    // With SELECTOPER "0" the clerk chooses one reviewer; otherwise all of them go.
    bool choosesChecker() const { return SELECTOPER == u"0"; }
};

// "20070415093000" → "2007-04-15 09:30:00".
QString FormatPayTime(const QString& stamp);

// Reads the upload reply and takes over the session values it carries; raises EResponseError
// when an element is missing.
TPayConfirmation ReadConfirmation(pugi::xml_node root, bool isDeduct, const QString& ectip, TUSER& session);

// The checks of "确定"; the box to show when one fails.
std::optional<MessageRequest> CheckConfirm(const QString& checkerText, const QString& password);

// The values the dialog shows and the clerk chose, as sent.
struct ConfirmInput
{
    QString password;
    QString accNo;    // edtAccNo
    QString amtNum;   // edtMtNum
    QString use;      // edtUse
    QString payNum;   // edtPayNum
    int checker = -1; // the chosen reviewer when the clerk chooses one
};

// The 661223 body in GBK. Holds the password: the caller wipes it.
QByteArray ConfirmBody(const TPayConfirmation& batch, const ConfirmInput& input, const TUSER& session);

// "制单成功！…" with the voucher number and the reviewers of the confirmation reply.
QString ConfirmedMessage(pugi::xml_node root);
