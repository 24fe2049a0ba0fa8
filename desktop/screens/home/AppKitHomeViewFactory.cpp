/*
 * Supplies the home tab's views: a home holder that carries the open-settings callback, and a new
 * settings factory on each call. The detail and map getters never return; each writes a message to
 * standard error and aborts.
 */
#include "desktop/screens/home/AppKitHomeViewFactory.h"

#include "desktop/screens/home/AppKitSettingsViewFactory.h"
#include "desktop/screens/home/HomeViewHolder.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora {
namespace {

[[noreturn]] void stopProgram(const char* message) {
  // The message is written first, since abort ends the process without unwinding.
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}

}  // namespace

std::shared_ptr<HomeView> AppKitHomeViewFactory::create() {
  return std::make_shared<HomeViewHolder>(openLocationSettings_);
}

std::shared_ptr<SampleDetailViewFactory> AppKitHomeViewFactory::sampleDetailViewFactory() {
  stopProgram("Detail modal not yet ported");
}

std::shared_ptr<LocationMapViewFactory> AppKitHomeViewFactory::locationMapViewFactory() {
  stopProgram("Map modal not yet ported");
}

std::shared_ptr<SettingsViewFactory> AppKitHomeViewFactory::settingsViewFactory() {
  return std::make_shared<AppKitSettingsViewFactory>();
}

}  // namespace pelmora
