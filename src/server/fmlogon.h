#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
enum class LogonField;

// The logon dialog: customer number, operator code and password; "登录" sends the logon and,
// once the server accepted it, shows the client announcement and closes with Accepted.
class TfmLogon : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLogon(QWidget* parent = nullptr);

    void Button1Click();
    // Asks the server for the client announcement and shows it when there is one.
    void ShowMsg();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void done(int result) override;

private:
    void clearEdits();
    QLineEdit* edit(LogonField field) const;

    QLineEdit* edtCustId;
    QLineEdit* EdtOperId;
    QLineEdit* edtLogpwd;
    QPushButton* Button1;
    QPushButton* Button2;
};

// The client announcement.
class TFormShowUpdateMsg : public QDialog
{
    Q_OBJECT
public:
    explicit TFormShowUpdateMsg(const QString& message, QWidget* parent = nullptr);

private:
    QLabel* txt1;
};

// The program's logon entry (the main window's "登陆企业网银"): refuses while online, otherwise
// runs the logon dialog with mainWindow disabled and then asks the trade type. Screens that
// need the server call it and then test Session().Online.
void RunLogon(QWidget* mainWindow);
