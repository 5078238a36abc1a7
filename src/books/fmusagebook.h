/*
 * Screen for the transfer-purpose list, one editable text per numbered row.
 */
#pragma once

#include "shell/bookscreen.h"

// 转账用途: the transfer purposes payment entry offers.
class TfmUsageBook : public TBookScreen
{
    Q_OBJECT
public:
    explicit TfmUsageBook(QWidget* parent = nullptr);

protected:
    int RecordCount() const override;
    QString CellText(int column, int index) const override;

private:
    void NewUsage();
    void ModifyUsage();
    void DeleteUsages();
    void Save();
};
