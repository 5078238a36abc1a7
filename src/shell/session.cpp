/*
 * Holds the program's single logon state, made on first use.
 */
#include "shell/session.h"

TUSER& Session()
{
    static TUSER session;
    return session;
}
