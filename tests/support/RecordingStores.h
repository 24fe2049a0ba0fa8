#pragma once

#include "services/session/KeyValueStore.h"
#include "services/session/SecureStore.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

// The operations of both stores in the order they happened, as "<store> <op> <key>" (values are
// left out, so no token reaches a test's output). Thread-safe.
class StoreJournal {
 public:
  void record(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::vector<std::string> entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> entries_;
};

// An in-memory store that writes every get, put and remove to a journal. `seed` fills it without
// a journal entry.
template <class Store>
class RecordingStore final : public Store {
 public:
  RecordingStore(std::string name, std::shared_ptr<StoreJournal> journal)
      : name_(std::move(name)), journal_(std::move(journal)) {}

  std::optional<std::string> get(const std::string& key) const override {
    journal_->record(name_ + " get " + key);
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  void put(const std::string& key, const std::string& value) override {
    journal_->record(name_ + " put " + key);
    std::lock_guard lock(mutex_);
    values_[key] = value;
  }
  void remove(const std::string& key) override {
    journal_->record(name_ + " remove " + key);
    std::lock_guard lock(mutex_);
    values_.erase(key);
  }

  void seed(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    values_[key] = value;
  }
  // What the store holds, read without a journal entry.
  std::optional<std::string> peek(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }
  std::map<std::string, std::string> contents() const {
    std::lock_guard lock(mutex_);
    return values_;
  }

 private:
  std::string name_;
  std::shared_ptr<StoreJournal> journal_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

using RecordingKeyValueStore = RecordingStore<KeyValueStore>;
using RecordingSecureStore = RecordingStore<SecureStore>;

// Both stores over one journal: entries read "kv ..." and "secure ...". Shared, as the session
// manager keeps its stores.
struct RecordingStores {
  std::shared_ptr<StoreJournal> journal = std::make_shared<StoreJournal>();
  std::shared_ptr<RecordingKeyValueStore> keyValue = std::make_shared<RecordingKeyValueStore>("kv", journal);
  std::shared_ptr<RecordingSecureStore> secure = std::make_shared<RecordingSecureStore>("secure", journal);
};

}  // namespace pelmora::testing
