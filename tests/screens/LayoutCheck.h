#pragma once

#include <string>
#include <vector>

class QWidget;

namespace pelmora::testing {

// What is wrong with the layout of everything shown under `root`, one line per fault (empty when
// nothing is). Among the widgets a layout places in a parent: one that lies outside its parent, one
// squeezed below the smallest size it can draw itself in, and two that overlap. Widgets placed by
// hand over others (a page over the window, a pin over a map) are no layout's and are not judged.
std::vector<std::string> layoutFaults(QWidget* root);

}  // namespace pelmora::testing
