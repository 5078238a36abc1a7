#pragma once

#include <QString>

class QWidget;

// Warns about a missing or wrong entry and puts the focus back on it, in one step with the test:
//     if (PromptIf(edtAccNo, edtAccNo->text().trimmed().isEmpty(), u"收款账号"_qs, false)) return;
// The box says "请输入" + text + "!" ("系统提示", information icon), or text alone when asIs.
// Returns condition.
bool PromptIf(QWidget* control, bool condition, const QString& text, bool asIs);
