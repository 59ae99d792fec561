#pragma once

// Gives the program's own controls their accessible interfaces: the number discs,
// the text boxes that show results and the containers that leave decorations out.
namespace AccessibleFactory {

// Installs the factory once; every such control calls it before it can be queried.
void ensureInstalled();

}  // namespace AccessibleFactory
