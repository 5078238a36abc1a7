/*
 * Holds the single server configuration and judges an address before anything is sent to it.
 * Server() returns a function-local static that is built on the first call and shared by every
 * caller. ServerAddressProblem accepts https, or http to a loopback host only; ServerUrlNotice
 * wraps its reason into the start-up text.
 */
#include "server/serverconfig.h"

#include <QHostAddress>
#include <QUrl>

ServerConfig& Server()
{
    static ServerConfig config;
    return config;
}

QString ServerAddressProblem(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return QStringLiteral("不是有效的服务器地址");
    const QString scheme = address.scheme().toLower();
    if (scheme == u"https")
        return {};
    const QString host = address.host();
    const bool loopback =
        host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
    if (scheme == u"http" && loopback)
        return {};
    // Any other scheme gets this reason too.
    return QStringLiteral("不是https://地址，登录密码和交易密码将以明文发送");
}

QString ServerUrlNotice(const QString& url)
{
    const QString problem = ServerAddressProblem(url);
    if (problem.isEmpty())
        return {};
    return QStringLiteral("客户端参数文件 ClientSys.ini 中的服务器地址（[B2B] URL）“%1”%2。"
                          "客户端不会向该地址发送任何请求，请改为银行提供的https://地址。")
        .arg(url, problem);
}
