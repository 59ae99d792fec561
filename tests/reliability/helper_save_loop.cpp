// Saves the two sample profiles over each other in DIR/Loto.dat, forever, until killed.
// Prints "ready" once the first save is complete.
//   helper_save_loop DIR
#include "ProfileExamples.h"

#include "profile/ModMain.h"
#include "profile/ProfileStore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: helper_save_loop DIR\n");
        return 2;
    }
    ModMain m;
    m.App_Path = QString::fromLocal8Bit(argv[1]);
    const ProfileTexts samples[2] = {ProfileExamples::longTexts(), ProfileExamples::exampleTexts()};
    for (unsigned long i = 0;; ++i) {
        const SaveResult r = SaveProfile(m, samples[i % 2]);
        if (!r.ok) {
            std::fprintf(stderr, "save failed: %s: %s\n", qPrintable(r.path), qPrintable(r.reason));
            return 1;
        }
        if (i == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}
