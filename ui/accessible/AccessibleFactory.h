#pragma once

// Gives the program's own controls their accessible interfaces: the number discs,
// the text boxes that show results and the containers that leave decorations out.
// The controls know nothing of it: it is installed once, where the application is
// prepared (and by the tests that read those interfaces), as Qt installs its own.
namespace AccessibleFactory {

// Installs the factory; a second call does nothing.
void install();

}  // namespace AccessibleFactory
