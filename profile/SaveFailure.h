#pragma once

// Why a save of the profile did not happen, in terms the user can act on. The file
// system's answers come from FileReplace, which maps each platform's error codes onto
// them; the rest are the store's own refusals. SaveFailureText puts each into words.
enum class SaveFailure {
    None,

    // The file system's answers.
    DiskFull,            // no room left on the disk, or the user's quota is used up
    FolderNotWritable,   // this user may not write (or enter) the folder
    FileNotWritable,     // this user may not write the file itself (it is write-protected)
    FileInUse,           // another program holds the file open and lets nobody replace it (Windows)
    ReadOnlyFileSystem,  // the disk or share holding the file is mounted read-only
    FolderMissing,       // a folder of the path is missing, or a file stands in its place
    FolderInTheWay,      // a folder stands where the file should be
    FileTooLarge,        // the system refuses a file of this size (a size limit)
    SystemError,         // any other failure: only the system's own text says what

    // The store's own refusals; nothing is written.
    NoFolderToSaveIn,  // an installed copy without a home folder has nowhere to save
    ValueNotWritable,  // a value holds a character the file cannot carry
    ValuesTooLong,     // the line would be longer than start-up reads back whole
    FileNotReadWhole,  // the file there has a first line too long to read whole
    FileNotReadExactly,  // the file's values hold bytes that are no characters of its encoding
};
