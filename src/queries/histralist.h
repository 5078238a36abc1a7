#pragma once

#include <QByteArray>
#include <QString>

class TRecordSet;

// Export of the account-detail records into the spreadsheet template "HisTraList.xlt" of the
// parameter directory: sheet 1 of the template is read, row 2 gets the account number in
// column 3 and the account name in column 9, and record n (0-based) fills row n + 4 with 日期,
// 凭证号, 用途, 摘要, 借贷标志, 借(贷)方发生额, 余额, 对方帐号, 对方账户名称, 对方开户行名称. The
// workbook is written where the clerk chose, .xls for a name ending in ".xls", .xlsx otherwise,
// through the one atomic save. Opening it afterwards is the screen's part.

inline const QString HisTraListTemplateName = QStringLiteral("HisTraList.xlt");

struct THisTraListExport
{
    bool Ok = false;
    // When not Ok: "系统文件损坏,请重新安装系统" (no template), "当前系统没有历史交易明细数据,请先更新数据!"
    // (no records) or "连接到EXCEL文件失败!" followed by the reason on its own line.
    QString Message;
};

// templatePath is normally DataMain().ParamFile(HisTraListTemplateName); accNo and accName are
// what statxtbfNo and statxtbfName show (本方帐号 and 本方帐户名称 of the last record read).
THisTraListExport ExportHisTraList(const TRecordSet& set, const QString& accNo, const QString& accName,
                                   const QString& templatePath, const QString& outPath);

// The last record's 本方帐号 and 本方帐户名称 (empty when there are none), as the screen shows them.
QString LastOwnAccount(const TRecordSet& set);
QString LastOwnAccountName(const TRecordSet& set);

// Writes the template as we ship it (a BIFF8 workbook, an .xls by content whatever the name):
// title in row 1, the account captions in row 2, the table header in row 3. This is how
// demo/param/HisTraList.xlt is made (chenglan-cli browse template OUT).
bool WriteHisTraListTemplate(const QString& path, QString* error = nullptr);
