#include "startup/LibrarySearch.h"

#include <windows.h>

void restrictLibrarySearch()
{
    // Qt's plugins are loaded by their full paths (qt.conf names their folder), which
    // this leaves alone. A failure leaves the system's own order, which still works.
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
}
