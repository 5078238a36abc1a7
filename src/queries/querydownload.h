#pragma once

#include "server/request.h"

// A spreadsheet download of a query: the bank answers with the file, which the transport offers
// to save; any other answer is checked as a reply, so a refusal raises EResponseError.
void PostDownload(const QString& path, const FormBody& body);
