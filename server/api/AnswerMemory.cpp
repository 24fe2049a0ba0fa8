/*
 * Keeps one meter per thread; Scope installs one and restores the previous on destruction, so
 * nested scopes unwind in order.
 */
#include "server/api/AnswerMemory.h"

namespace pelmora::server {

namespace {

thread_local AnswerMemory* current = nullptr;

}  // namespace

void AnswerMemory::taken(std::size_t bytes) {
  // Zero bytes never reach the meter.
  if (current && bytes > 0) current->take(bytes);
}

AnswerMemory::Scope::Scope(AnswerMemory& meter) : previous_(current) { current = &meter; }

AnswerMemory::Scope::~Scope() { current = previous_; }

}  // namespace pelmora::server
