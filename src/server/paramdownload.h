#pragma once

#include "server/request.h"

#include <QList>
#include <QString>

#include <optional>

#include <pugixml.hpp>

struct TUSER;

// A column template the bank offers for download.
struct TModeItem
{
    QString MODENO;   // the business code, sent as BILL_NAME
    QString MODENAME; // shown in the list
    QString TEMPNAME; // the file name the template is asked for, without ".xml"
};

// The files of the parameter download, one per radio button.
enum class ParamFile
{
    Payer,
    Payee,
    BankCodes,
    Template,
};

// The template list request (660701).
FormBody TemplateListBody(const TUSER& session);
// Appends each entry of ROOT/MODELIST to choices in reply order; raises EResponseError when an
// entry lacks a field, keeping the entries read before it.
void ReadTemplateChoices(pugi::xml_node root, QList<TModeItem>& choices);
// Asks the bank for the template list and reads it into choices; raises EResponseError.
void LoadTemplateChoices(QList<TModeItem>& choices);

// One download request: the service path below the server address and the form body.
struct ParamRequest
{
    QString path;
    FormBody body;
};
// The download request of file; a template download needs the chosen template.
ParamRequest ParamDownloadRequest(ParamFile file, const TModeItem* mode, const TUSER& session);

// What the dialog tells the clerk who asks for a template without choosing one.
QString NoTemplateChosenMessage();
