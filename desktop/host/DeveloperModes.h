#pragma once

#include <QSize>
#include <QString>

#include <optional>
#include <string>

class QWidget;

namespace pelmora {

class RibsHost;

// The developer's render mode ("PELMORA_RENDER") and preview windows ("PELMORA_DEMO_WINDOW").
namespace DeveloperModes {

// Draws the demo screen "PELMORA_RENDER_DEMO" names, or the live root view, into a PNG at `path`.
// Returns the process status: 0 when the PNG was written, else 1 after one line on standard
// error (a render that wrote nothing is not a success).
int render(const QString& path);

// Draws `view` at `size` and writes it as PNG, replacing the file atomically. False when nothing
// was written.
bool snapshot(QWidget* view, QSize size, const QString& path);

struct Preview {
  QWidget* view;  // owned by the caller
  int contentWidth;
};
// The preview "PELMORA_DEMO_WINDOW" names ("budget", "shell", "nav", "addtx"), or nothing.
std::optional<Preview> preview(const std::optional<std::string>& name);

}  // namespace DeveloperModes

}  // namespace pelmora
