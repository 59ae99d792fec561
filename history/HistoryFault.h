#pragma once

#include <QString>

// What went wrong with the history file, or what the store did about it. Every fault
// keeps what the file held: the run itself always finishes whatever the file does.
struct HistoryFault {
    enum class Kind {
        None,
        // Writing failed; nothing of the operation was kept, the file holds what it held.
        FileNotWritable,    // the file is write-protected, or the disk is mounted read-only
        FolderNotWritable,  // the folder cannot be written (the file, or its journal, cannot be made)
        DiskFull,           // no room left on the disk
        Busy,               // another program holds the file locked, past the busy wait
        NoPlaceToKeep,      // an installed copy without a home folder has nowhere to keep it
        SystemError,        // any other failure: the system's own text says what
        DamagedNotMoved,    // the file is no database or failed its check, and could not be
                            // moved aside: it stays as it is, nothing is kept
        // Notices about the file found; the store goes on.
        MovedAside,    // the file was no database, or failed its check: moved aside, a new history starts
        NewerVersion,  // a newer release's history: read only, never rewritten (also the
                       // fault of each write refused for it, reported with the notice only)
    };

    Kind kind = Kind::None;
    QString filePath;    // the history file, as the message names it
    QString movedTo;     // MovedAside: where the old file went
    QString systemText;  // the database's or system's own words, where there are any
    QString message;     // the whole Japanese message to show, CR LF line breaks

    bool isFault() const { return kind != Kind::None; }
    // Whether nothing was lost or refused: a notice about the file the store opened.
    bool isNotice() const { return kind == Kind::MovedAside || kind == Kind::NewerVersion; }
};

// The outcome of one operation of the store.
struct HistoryStatus {
    HistoryFault fault;
    // Whether the caller should show fault.message now: true the first time a fault of
    // this kind comes since the store was made or since the last operation that wrote
    // successfully, and for each notice once. A caller that shows only these never
    // repeats a message run after run.
    bool report = false;
    qint64 id = 0;  // the key of what was kept or added, where the operation adds one
    // Whether the operation did what it was asked. A notice (MovedAside) may come with
    // an operation that was done; a write to a newer release's history is not done and
    // carries NewerVersion.
    bool done = true;

    bool ok() const { return done; }
};
