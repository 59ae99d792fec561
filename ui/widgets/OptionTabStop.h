#pragma once

class QButtonGroup;

// Makes a group of options one stop in the Tab order: the selected option, or the
// first one while none is selected. The arrow keys move within the group.
namespace OptionTabStop {

// Applies the rule now and again whenever the selection of `group` changes.
void follow(QButtonGroup* group);

}  // namespace OptionTabStop
