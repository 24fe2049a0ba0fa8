#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// What a second Save writes after the first was refused because another member changed the record
// since the form read it. Each field is merged on its own: one this member left as it was takes the
// record as it is now; one they changed stays theirs, even where the other member changed it too.
// The sentence names what Save again writes, the fields both changed first.
class SaveAgainMerge {
 public:
  // `seen` is the field as the form read it, `typed` what this member sends, `now` the record's
  // field as read again. Returns what the next Save writes.
  template <class T>
  T field(const char* name, const T& seen, const T& typed, const T& now) {
    if (typed == seen) return now;
    (now != seen && now != typed ? overwritten_ : kept_).emplace_back(name);
    return typed;
  }

  // "Save again to …", one sentence.
  std::string sentence() const;

 private:
  std::vector<std::string> overwritten_;
  std::vector<std::string> kept_;
};

}  // namespace pelmora
