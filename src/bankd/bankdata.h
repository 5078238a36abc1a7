#pragma once

#include <QList>
#include <QString>

#include <pugixml.hpp>

// The stand-in bank's world, read once at start from its data file (see README.md).
struct BankOperator
{
    QString id;
    QString password;
    QString openType; // "0" = a preparing operator, the only kind the client accepts
};

struct BankCustomer
{
    QString id;
    QString name;
    int tradeType = 0;
    QList<BankOperator> operators;

    const BankOperator* findOperator(const QString& operatorId) const;
};

class BankData
{
public:
    // False with *error filled when the file is missing or malformed.
    bool load(const QString& path, QString* error);

    const BankCustomer* findCustomer(const QString& customerId) const;

    QString clientTime; // the client version stamp the logon reports as TIME; none without it
    bool hasClientTime = false;
    QString updatePath;       // CNAME: where the client update lives, below the server address
    QString showAnnouncement; // ISHOWMSG as written: "1" shows the announcement
    QString announcement;
    QList<BankCustomer> customers;
    // The whole file, for transactions that keep data of their own in it.
    pugi::xml_document document;
};

QString AttributeText(pugi::xml_node node, const char* name);
// Appends a child element of that name holding the text.
pugi::xml_node AppendText(pugi::xml_node parent, const char* name, const QString& text);
