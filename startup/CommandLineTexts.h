#pragma once

// The parts of the command-line help that differ between the platforms: each text
// once in Japanese and once in English, as the help shows both. On Windows the help
// names no X11 option and no display, and `/?` asks for it as -h does.
struct CommandLineTexts {
    const char16_t* helpOptionsJa;  // the help options' names, as the option list shows them
    const char16_t* descriptionJa;  // what the program needs to run (the description's end)
    const char16_t* descriptionEn;
    const char16_t* qtOptionsJa;    // Qt's window options that the user may give
    const char16_t* qtOptionsEn;
    const char16_t* helpAlias;      // an argument that asks for the help beside -h and --help, or nullptr
};

// This platform's texts.
const CommandLineTexts& commandLineTexts();
