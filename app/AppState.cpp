/*
 * Holds the one ModMain behind modMain, constructed on the first call.
 */
#include "app/AppState.h"

ModMain& modMain()
{
    static ModMain instance;
    return instance;
}
