#pragma once

#include <QStringList>

// chenglan-cli batch check FILE | from-sheet IN OUT [--data-dir DIR]
int RunBatch(const QStringList& arguments);
