#pragma once

class QLabel;
class QString;

// From now on a label that another label captions (the caption's buddy) is a value to screen
// readers: named by its caption, read as text. The totals of the browsers, the receipt panels and
// the account lines are built that way, and a caption changed later renames its value.
void InstallAccessibleValues();

// Makes label a value the clerk reads, copies and reaches with Tab: plain text (what files and
// replies hold is never markup), selectable by mouse and keyboard, a Tab stop.
void MakeValueLabel(QLabel& label);

// The caption as a reader says it: without the mnemonic mark, the spacing between characters
// ("全  称") and the closing colon.
QString SpokenCaption(const QString& caption);

// The label whose buddy value is, among its siblings; nullptr when none captions it.
QLabel* CaptionOf(const QLabel* value);
