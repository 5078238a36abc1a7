#pragma once

class QLineEdit;

// Widens a line edit, and the layout around it, so that its whole text shows with the font in
// use: for the values a clerk checks before signing, which a narrow edit would show scrolled to
// their end ("2000000000000001" for 6222000000000000001).
void ShowWholeText(QLineEdit& edit);
