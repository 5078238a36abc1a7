#pragma once

#include <QString>

// The text a browser shows for an HTML page: the body without tags, scripts, styles and
// comments, entities decoded, white space collapsed, block elements on lines of their own.
QString HtmlVisibleText(QStringView html);
