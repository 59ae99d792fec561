#pragma once

// What the system counts of this process, as helper_load_profile reports it
// (ProcessFigures_unix.cpp / ProcessFigures_win.cpp).
namespace ProcessFigures {

// The bytes this process has read so far, with all its read calls; -1 when the system
// gives no such figure. Asking may itself read: `askingBytes` is what it adds to the
// next count.
long long bytesReadSoFar(long long& askingBytes);

// The peak memory of this process so far in KiB; -1 when the system gives none.
long long peakKiB();

}  // namespace ProcessFigures
