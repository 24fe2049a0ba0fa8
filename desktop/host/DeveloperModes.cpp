/*
 * Serves the developer modes. Render builds a demo screen or the live root view, lays it out off
 * screen and writes it as a PNG. Preview maps a name to a demo widget and the content width the
 * main window should use. Render owns the host and any widget it created, and frees them when it
 * returns.
 */
#include "desktop/host/DeveloperModes.h"

#include "desktop/host/DemoViews.h"
#include "desktop/host/HostEnvironment.h"
#include "desktop/host/RibsHost.h"
#include "desktop/screens/shared/NSViewRenderable.h"

#include <QImage>
#include <QLayout>
#include <QSaveFile>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace pelmora::DeveloperModes {

namespace {

struct DemoRender {
  QWidget* view;
  QSize size;
};

// Any name but "home" or "household", an unknown one included, draws the budget screen at 680 by
// 900.
DemoRender demoRender(const std::string& name) {
  if (name == "home") {
    return DemoRender{DemoViews::homeScreen(), QSize(960, 760)};
  }
  if (name == "household") {
    return DemoRender{DemoViews::householdPage(), QSize(720, 700)};
  }
  return DemoRender{DemoViews::budgetScreen(), QSize(680, 900)};
}

// With no event loop running, pending layouts would not settle before rendering. This activates
// the view's own layout and then each descendant's, since findChildren searches the whole tree.
void layOutNow(QWidget* view) {
  if (QLayout* layout = view->layout()) {
    layout->activate();
  }
  for (QWidget* child : view->findChildren<QWidget*>()) {
    if (QLayout* layout = child->layout()) {
      layout->activate();
    }
  }
}

}  // namespace

bool snapshot(QWidget* view, QSize size, const QString& path) {
  // Laid out as if shown, but never put on a screen: no window appears and no event loop runs.
  view->setAttribute(Qt::WA_DontShowOnScreen);
  view->setGeometry(0, 0, size.width(), size.height());
  view->show();
  layOutNow(view);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // Starts transparent, so whatever the widgets leave unpainted stays clear in the PNG.
  image.fill(Qt::transparent);
  view->render(&image);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG")) {
    // Drops the temporary file, so a file already at the path stays as it was.
    file.cancelWriting();
    return false;
  }
  // Commit can still fail while moving the file into place, and then nothing counts as written.
  return file.commit();
}

int render(const QString& path) {
  std::unique_ptr<RibsHost> host;
  std::unique_ptr<QWidget> owned;
  QWidget* view = nullptr;
  QSize size;
  if (const auto demo = HostEnvironment::value("PELMORA_RENDER_DEMO")) {
    const DemoRender chosen = demoRender(*demo);
    owned.reset(chosen.view);
    view = chosen.view;
    size = chosen.size;
  } else {
    const ApiBaseUrl baseUrl = resolveApiBaseUrl(HostEnvironment::value("PELMORA_API_BASE_URL"));
    host = std::make_unique<RibsHost>(HostEnvironment::isPresent("PELMORA_RENDER_MAIN"),
                                      RibsHost::standardPlatform(baseUrl.url));
    host->router()->launch();
    // The root view holder owns its widget; an empty stand-in is ours.
    view = viewOf(host->router()->viewControllable());
    if (view == nullptr) {
      owned = std::make_unique<QWidget>();
      view = owned.get();
    }
    size = QSize(900, 720);
  }
  if (!snapshot(view, size, path)) {
    std::fprintf(stderr, "pelmora: could not write the render to %s\n", qPrintable(path));
    return 1;
  }
  return 0;
}

// No name, or a name not listed, gives nothing, and the caller then starts the normal program.
std::optional<Preview> preview(const std::optional<std::string>& name) {
  if (!name.has_value()) {
    return std::nullopt;
  }
  if (*name == "budget") {
    return Preview{DemoViews::budgetScreen(), 700};
  }
  if (*name == "shell") {
    return Preview{DemoViews::shell(), 960};
  }
  if (*name == "nav") {
    return Preview{DemoViews::loginPage(), 420};
  }
  if (*name == "addtx") {
    return Preview{DemoViews::addTransactionPage(), 460};
  }
  return std::nullopt;
}

}  // namespace pelmora::DeveloperModes
