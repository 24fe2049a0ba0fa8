#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace pelmora {

// A library that cannot be used: not found, not loadable, lacking a function, or refusing to start.
// Its text says which library and why, in one line.
class LibraryMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A library opened at run time rather than by the dynamic linker before main, so that loading and
// relocating it (and all it pulls in) is spent when it is first needed, not on the way to the first
// window. Never closed: it stays for the life of the process, as a linked one would.
//
// A user of one keeps a table of the functions it calls, each typed from the library's own header
// (`decltype(&curl_easy_init) easy_init;`), and fills it with `bind`. Naming each function once, in
// a list that makes both the entry and its binding, keeps the two from drifting apart.
class RuntimeLibrary {
 public:
  // `file` is a runtime name ("libcurl.so.4"), found where the dynamic linker looks, or a path with
  // a "/", opened there and nowhere else. Throws LibraryMissing.
  explicit RuntimeLibrary(std::string file);

  // Sets `entry` to the library's function `name`. Throws LibraryMissing when it has none.
  template <class Function>
  void bind(Function*& entry, const char* name) const {
    entry = reinterpret_cast<Function*>(find(name));
  }

 private:
  void* find(const char* name) const;

  std::string file_;
  void* handle_ = nullptr;
};

// Says on the standard error, in the one form every missing library is told, what goes without it.
void sayMissing(const char* without, const LibraryMissing& missing);

// What `open` makes of a library, or nothing once `sayMissing` told that `without` goes without it.
template <class Open>
auto openOrWithout(const char* without, Open open) -> std::optional<decltype(open())> {
  try {
    return open();
  } catch (const LibraryMissing& missing) {
    sayMissing(without, missing);
    return std::nullopt;
  }
}

// A library loaded for the life of the process: the table `Open` makes of it, made the first time
// it is asked for (a caller that comes while another thread makes it waits for that) and kept until
// the process ends, or null from then on once told missing. The table is kept per opener, so two
// openers whose tables have the same type each keep their own.
template <auto Open>
const auto* libraryForLife(const char* without) {
  using Table = decltype(Open());
  static const std::optional<Table> table = openOrWithout(without, Open);
  return table ? &*table : nullptr;
}

}  // namespace pelmora
