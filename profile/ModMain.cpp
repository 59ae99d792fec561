/*
 * Creates the shared ModMain on the first call; later calls return the same object.
 */
#include "profile/ModMain.h"

ModMain& modMain()
{
    static ModMain instance;
    return instance;
}
