#include "startup/LibrarySearch.h"

// The dynamic linker never looks in the current folder unless told to.
void restrictLibrarySearch() {}
