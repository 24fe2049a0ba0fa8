#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace pelmora::server {

class DatabaseError final : public std::runtime_error {
 public:
  DatabaseError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  // The SQLite result code (the extended one where SQLite gives it).
  int code() const { return code_; }
  bool isConstraint() const;
  // A row's key was already taken.
  bool isPrimaryKeyConflict() const;

 private:
  int code_;
};

// One prepared statement, kept for the life of its connection and reset before every use.
// Values only ever reach SQL through bind parameters.
class Statement final {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Resets the statement and binds the arguments to ?1, ?2, … in order.
  template <class... Args>
  Statement& with(const Args&... args) {
    reset();
    int index = 1;
    (bind(index++, args), ...);
    return *this;
  }

  // Steps once: true while a row is there to read.
  bool next();
  // Steps to the end, reading nothing.
  void done();

  int columns() const;
  // Whether the statement's connection is inside a write transaction.
  bool inWriteTransaction() const;
  // The bytes of the current row's values as read (text and blobs; numbers count 8).
  std::size_t rowBytes() const;
  bool isNull(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;
  // Always well-formed UTF-8: a byte that is not reads as U+FFFD.
  std::string text(int column) const;
  std::optional<std::string> optionalText(int column) const;
  // The same, read into `into`, whose room is kept: a record read into row after row allocates
  // only when a text is longer than any before it.
  void text(int column, std::string& into) const;
  void optionalText(int column, std::optional<std::string>& into) const;
  std::optional<double> optionalReal(int column) const;

 private:
  void reset();
  void bind(int index, std::int64_t value);
  void bind(int index, int value) { bind(index, static_cast<std::int64_t>(value)); }
  void bind(int index, bool value) { bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  void bind(int index, double value);
  void bind(int index, std::string_view value);
  void bind(int index, const std::string& value) { bind(index, std::string_view(value)); }
  void bind(int index, const char* value) { bind(index, std::string_view(value)); }
  void bind(int index, const std::optional<std::string>& value);
  void bind(int index, const std::optional<double>& value);
  void check(int result) const;

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// One SQLite connection: foreign keys on, commits written through to the file before they return.
// A file that cannot be written is refused when opened. Not thread-safe: its owner serialises all
// use.
class Database final {
 public:
  // ":memory:" opens a private in-memory database.
  explicit Database(const std::string& path);
  bool isFile() const { return isFile_; }
  const std::string& path() const { return path_; }
  // Switches a file to WAL mode, which the file keeps for every later connection, and proves
  // that the write lock can be taken, which a read-only folder refuses; throws DatabaseError
  // otherwise. Once per file is enough: the service does it at start.
  void requireWritable();
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // How long a statement waits for a lock another connection holds before it fails as busy.
  void busyTimeout(std::chrono::milliseconds wait);

  // The size a write-ahead log is cut back to when a writer starts it over.
  void limitLogSize(std::uintmax_t bytes);

  // The file's triggers do not run for this connection's statements, for a writer that keeps by
  // itself what they keep; foreign keys still hold and cascade. Before the first statement it
  // should hold for: a statement is compiled with its triggers or without them.
  void skipTriggers();

  // Told whenever a write transaction of this connection has ended, committed or rolled back.
  void afterWrite(std::function<void()> ended) { afterWrite_ = std::move(ended); }

  // Cuts the statement running on this connection short (it fails as interrupted); callable from
  // any thread while the connection is open.
  void interrupt();

  // A statement prepared once per connection for this SQL text.
  Statement& statement(std::string_view sql);
  // Runs fixed SQL of our own (schema, pragmas); never text from outside.
  void execute(const char* sql);
  std::int64_t lastInsertId() const;
  int changes() const;
  int userVersion();

  // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
  // `write` takes the write lock at once, so a change never fails half-way for a busy database.
  // The two ends are prepared statements like any other, so a transaction does not compile
  // them anew each time.
  template <class Work>
  decltype(auto) transaction(bool write, Work&& work) {
    statement(write ? "BEGIN IMMEDIATE" : "BEGIN").with().done();
    try {
      if constexpr (std::is_void_v<decltype(work())>) {
        work();
        statement("COMMIT").with().done();
        if (write) writeEnded();
      } else {
        auto result = work();
        statement("COMMIT").with().done();
        if (write) writeEnded();
        return result;
      }
    } catch (...) {
      rollback();
      if (write) writeEnded();
      throw;
    }
  }

 private:
  void rollback() noexcept;
  void writeEnded() {
    if (afterWrite_) afterWrite_();
  }
  [[noreturn]] void closeAndThrow(const DatabaseError& error);

  sqlite3* db_ = nullptr;
  bool isFile_ = false;
  std::string path_;
  std::function<void()> afterWrite_;
  std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

}  // namespace pelmora::server
