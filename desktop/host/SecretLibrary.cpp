#include "desktop/host/SecretLibrary.h"

#include "platform/loader/RuntimeLibrary.h"

namespace pelmora {
namespace {

SecretLibrary open() {
  // The runtime name of the libsecret the build found (see the CMakeLists). GObject's two come
  // from what it pulls in, which a look-up by its handle searches too.
  const RuntimeLibrary library(PELMORA_SECRET_SONAME);
  SecretLibrary s{};
#define PELMORA_SECRET_BIND(prefix, name) library.bind(s.name, #prefix "_" #name);
  PELMORA_SECRET_FUNCTIONS(PELMORA_SECRET_BIND)
#undef PELMORA_SECRET_BIND
  return s;
}

}  // namespace

const SecretLibrary* SecretLibrary::get() { return libraryForLife<open>("the keyring cannot be used"); }

}  // namespace pelmora
