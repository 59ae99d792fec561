#pragma once

// Where the system looks for a library that the program or a library it uses loads
// by name later on. On Windows the program's own folder, System32 and the folders
// added on purpose, never the current folder or PATH, so that a DLL lying in the
// folder a document was opened from is never taken for one of the system's. Called
// first thing in main(), before anything is loaded on demand; the libraries in the
// executable's import table are loaded before that, from the program's folder.
// Elsewhere it changes nothing.
void restrictLibrarySearch();
