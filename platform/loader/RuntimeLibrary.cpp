#include "platform/loader/RuntimeLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <utility>

namespace pelmora {

RuntimeLibrary::RuntimeLibrary(std::string file) : file_(std::move(file)) {
  handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ != nullptr) return;
  // dlerror names the file and the reason (not found, a missing dependency, a wrong format).
  const char* reason = dlerror();
  throw LibraryMissing(reason != nullptr ? reason : file_ + " could not be loaded");
}

void* RuntimeLibrary::find(const char* name) const {
  // A handle's look-up also searches what the library pulls in.
  void* symbol = dlsym(handle_, name);
  if (symbol == nullptr) throw LibraryMissing(file_ + " lacks " + name);
  return symbol;
}

void sayMissing(const char* without, const LibraryMissing& missing) {
  std::fprintf(stderr, "pelmora: %s: %s\n", without, missing.what());
}

}  // namespace pelmora
