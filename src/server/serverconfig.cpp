#include "server/serverconfig.h"

ServerConfig& Server()
{
    static ServerConfig config;
    return config;
}
