#pragma once

#include "queries/querybodies.h"
#include "shell/queryconventions.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

#include <pugixml.hpp>

// Readers of the online query replies, each given ROOT of a reply that passed the reply check.
// Replies come from outside: a missing element or a bad number ends the reading with a message
// (the error box's text). A page is taken only when read whole: after a fault the data set, its
// paging and the criteria are as they were, as after a failed request.

// ACCLIST of the flow query's account list (NN4100, 671902), captions made.
QList<TACCItem> ReadDealAccounts(pugi::xml_node root);
// ACCLIST of the detail query's account list (N00009, 610112), captions made: the ACC text of a
// row without its last character, or, where a row has no ACC text (the row is itself the ACC
// element), its account number and name; the account type after either.
QList<TACCItem> ReadDetailAccounts(pugi::xml_node root);

// A flow page (NN4101, 671901) into the data set and its paging. nullopt when all was read, else
// the message.
std::optional<QString> ReadDealPage(pugi::xml_node root, QueryFamily family, TRecordSet& dataSet);

// A detail page (N00017, 610721): the keys and page numbers into sel, the entries into the data
// set, whose paging follows sel.
std::optional<QString> ReadDetailPage(pugi::xml_node root, QueryFamily family, TDetailSelItem& sel,
                                      TRecordSet& dataSet);

// The receipt panel of a flow (NN410P, 671906): label object name -> text. An older status code
// the panel does not know leaves stxtStatus out, so the panel keeps what it showed. With an error
// the texts are incomplete and are not to be shown.
struct TDealPanelRead
{
    QMap<QString, QString> texts;
    std::optional<QString> error;
};
TDealPanelRead ReadDealReceipt(pugi::xml_node root, QueryFamily family);

// PRINUM of a print-count reply, trimmed; nullopt (with *error) when missing or not a number.
std::optional<int> ReadPrintCount(pugi::xml_node root, QString* error);
