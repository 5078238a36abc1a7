/*
 * Session() returns one function-local TUSER, built on its first call and shared by every caller.
 */
#include "server/session.h"

TUSER& Session()
{
    static TUSER session;
    return session;
}
