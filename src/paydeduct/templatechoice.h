#pragma once

#include "records/paytemplate.h"

#include <optional>

// The column template the pay-and-deduct screens work with. Both screens remember the one last
// opened in the same pointer file, so that either opens with it.

// The remembered template; none where no template was ever opened. One that no longer reads gives
// an empty template, silently: the clerk opens another.
std::optional<TPayTemplate> RememberedTemplate();

// Asks for a template file and reads it for use; a file that does not read is said in a box and
// gives none. The template chosen is remembered.
std::optional<TPayTemplate> ChooseTemplate();

// Where the XML copy of an export goes in dfdkDir: named after the exported file, unless that
// name is the pointer file or holds anything but an earlier copy (a template of the same name):
// then the first free "name(2).xml", "name(3).xml"… A copy never replaces a template.
QString RecordsCopyPath(const QString& dfdkDir, const QString& exportedPath);
