#pragma once

#include <cstddef>

namespace pelmora::server {

// The memory an answer takes while it is made on this thread: the rows read for it and the text
// made of them, counted as they grow where they are made. Whoever makes answers puts a meter in
// place for the length of a request (Scope); without one nothing is counted.
class AnswerMemory {
 public:
  virtual ~AnswerMemory() = default;

  // Counts `bytes` more on this thread's meter, if any: throws Refusal (503) when the meter has
  // no room for them.
  static void taken(std::size_t bytes);

  // Puts `meter` in place on this thread while it lives.
  class Scope final {
   public:
    explicit Scope(AnswerMemory& meter);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    AnswerMemory* previous_;
  };

 protected:
  virtual void take(std::size_t bytes) = 0;
};

}  // namespace pelmora::server
