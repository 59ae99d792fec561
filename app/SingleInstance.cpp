/*
 * Constructs without using its argument; destruction is left to the members.
 */
#include "app/SingleInstance.h"
#include <QLockFile>
// STUB
SingleInstance::SingleInstance(const QString&) {}
SingleInstance::~SingleInstance() = default;
