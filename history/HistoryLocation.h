#pragma once

#include <QString>

inline constexpr char16_t kHistoryFileName[] = u"Loto-history.sqlite";

// Where the history file lives: in the folder that holds Loto.dat by the same rule
// (ProfileLocation). A portable copy keeps it beside the executable; an installed copy
// in the per-user folder, made at the first write.
struct HistoryLocation {
    enum class Folder {
        Existing,        // the program's own folder: never created
        CreatedOnWrite,  // the per-user folder: made at the first kept run or draw
    };

    QString filePath;  // empty when there is none (an installed copy without a home folder)
    Folder folder = Folder::Existing;

    // The location for the application folder `appPath`. Creates nothing.
    static HistoryLocation resolve(const QString& appPath);
};
