#pragma once

#include <QString>

#include <string>

namespace pelmora {

// The core's texts are UTF-8 strings; every screen turns them into Qt's text the same way.
inline QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace pelmora
