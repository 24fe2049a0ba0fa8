#include "server/storage/Database.h"

#include <sqlite3.h>

#include <string>

namespace pelmora::server {

bool DatabaseError::isConstraint() const { return (code_ & 0xFF) == SQLITE_CONSTRAINT; }
bool DatabaseError::isPrimaryKeyConflict() const { return code_ == SQLITE_CONSTRAINT_PRIMARYKEY; }

namespace {

[[noreturn]] void fail(sqlite3* db, int result) {
  throw DatabaseError(db ? sqlite3_extended_errcode(db) : result, db ? sqlite3_errmsg(db) : sqlite3_errstr(result));
}

bool within(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when there is none.
std::size_t sequenceLength(std::string_view bytes) {
  const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  // The second byte's range depends on the lead: it rules out overlong forms, surrogates and
  // code points past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  std::size_t length = 0;
  if (within(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (within(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (within(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || !within(byte(1), low, high)) return 0;
  for (std::size_t index = 2; index < length; ++index) {
    if (!within(byte(index), 0x80, 0xBF)) return 0;
  }
  return length;
}

// Text that another tool wrote into the file may hold bytes that are not UTF-8, which no JSON
// answer can carry: each such byte reads as U+FFFD, so the record still shows. Read into `text`,
// in place of what it held.
void readWellFormed(std::string_view bytes, std::string& text) {
  text.clear();
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    if (std::size_t length = sequenceLength(bytes.substr(at))) {
      at += length;
      continue;
    }
    text.append(bytes.substr(start, at - start)).append("\xEF\xBF\xBD");
    start = ++at;
  }
  text.append(bytes.substr(start));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  int result =
      sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
  if (result != SQLITE_OK) fail(db, result);
}

Statement::~Statement() { sqlite3_finalize(statement_); }

void Statement::check(int result) const {
  if (result != SQLITE_OK) fail(db_, result);
}

void Statement::reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

void Statement::bind(int index, std::int64_t value) { check(sqlite3_bind_int64(statement_, index, value)); }
void Statement::bind(int index, double value) { check(sqlite3_bind_double(statement_, index, value)); }
void Statement::bind(int index, std::string_view value) {
  check(sqlite3_bind_text64(statement_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}
void Statement::bind(int index, const std::optional<std::string>& value) {
  if (value) return bind(index, std::string_view(*value));
  check(sqlite3_bind_null(statement_, index));
}
void Statement::bind(int index, const std::optional<double>& value) {
  if (value) return bind(index, *value);
  check(sqlite3_bind_null(statement_, index));
}

bool Statement::next() {
  int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  int code = sqlite3_extended_errcode(db_);
  std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(statement_);
  throw DatabaseError(code, message);
}

void Statement::done() {
  while (next()) {
  }
}

int Statement::columns() const { return sqlite3_column_count(statement_); }

bool Statement::inWriteTransaction() const { return sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE; }

std::size_t Statement::rowBytes() const {
  std::size_t bytes = 0;
  for (int column = 0, count = columns(); column < count; ++column) {
    int type = sqlite3_column_type(statement_, column);
    bytes += type == SQLITE_TEXT || type == SQLITE_BLOB
                 ? static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))
                 : sizeof(double);
  }
  return bytes;
}

bool Statement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(statement_, column); }
double Statement::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::text(int column) const {
  std::string text;
  this->text(column, text);
  return text;
}

std::optional<std::string> Statement::optionalText(int column) const {
  if (isNull(column)) return std::nullopt;
  return text(column);
}

void Statement::text(int column, std::string& into) const {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (!bytes) return into.clear();
  readWellFormed(std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))), into);
}

void Statement::optionalText(int column, std::optional<std::string>& into) const {
  if (isNull(column)) return into.reset();
  if (!into) into.emplace();
  text(column, *into);
}

std::optional<double> Statement::optionalReal(int column) const {
  if (isNull(column)) return std::nullopt;
  return real(column);
}

Database::Database(const std::string& path) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int result = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (result != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(result);
    sqlite3_close(db_);
    db_ = nullptr;
    throw DatabaseError(result, "cannot open " + path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  // SQLite opens a file it may not write read-only, and every write would fail later: say so now.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    closeAndThrow(DatabaseError(SQLITE_READONLY, path + " cannot be written (the file or its folder is read-only)"));
  }
  sqlite3_busy_timeout(db_, 5000);
  execute("PRAGMA foreign_keys = ON");
  isFile_ = path != ":memory:";
  // In WAL mode, NORMAL writes every commit to the log before its answer goes out, so a crash
  // or kill of the process loses nothing acknowledged; only a power loss or a crash of the
  // machine itself may take back the last commits (never corrupting the file). FULL would sync
  // the disk on every commit, a few milliseconds each, which caps the writes of the whole
  // household at a few hundred a second.
  execute("PRAGMA synchronous = NORMAL");
  path_ = path;
}

void Database::requireWritable() {
  if (!isFile_) return;
  try {
    Statement& journal = statement("PRAGMA journal_mode = WAL");
    journal.with();
    if (!journal.next() || journal.text(0) != "wal") throw DatabaseError(SQLITE_ERROR, "cannot switch to WAL mode");
    journal.done();
    // Taking the write lock needs the log files too, which a read-only folder refuses.
    execute("BEGIN IMMEDIATE");
    execute("COMMIT");
  } catch (const DatabaseError& error) {
    throw DatabaseError(error.code(), path_ + " cannot be written: " + error.what());
  }
}

// A constructor that throws runs no destructor: the connection closes here.
void Database::closeAndThrow(const DatabaseError& error) {
  statements_.clear();
  sqlite3_close(db_);
  db_ = nullptr;
  throw error;
}

Database::~Database() {
  statements_.clear();
  sqlite3_close(db_);
}

void Database::busyTimeout(std::chrono::milliseconds wait) {
  sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
}

void Database::limitLogSize(std::uintmax_t bytes) {
  execute(("PRAGMA journal_size_limit = " + std::to_string(bytes)).c_str());
}

void Database::skipTriggers() {
  int result = sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  if (result != SQLITE_OK) fail(db_, result);
}

Statement& Database::statement(std::string_view sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) it = statements_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
  return *it->second;
}

void Database::execute(const char* sql) {
  char* error = nullptr;
  int result = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
  if (result == SQLITE_OK) return;
  std::string message = error ? error : sqlite3_errstr(result);
  sqlite3_free(error);
  throw DatabaseError(sqlite3_extended_errcode(db_), message);
}

void Database::interrupt() { sqlite3_interrupt(db_); }

std::int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
int Database::changes() const { return sqlite3_changes(db_); }

int Database::userVersion() {
  Statement& version = statement("PRAGMA user_version");
  version.with();
  int value = version.next() ? static_cast<int>(version.integer(0)) : 0;
  version.done();
  return value;
}

// A statement left half-read by whatever ended the transaction would keep the transaction's read
// of the file open past its end: the next write on this connection would then find its view of
// the file stale and fail as busy. Every statement is reset first.
void Database::rollback() noexcept {
  for (sqlite3_stmt* statement = sqlite3_next_stmt(db_, nullptr); statement;
       statement = sqlite3_next_stmt(db_, statement))
    sqlite3_reset(statement);
  if (sqlite3_get_autocommit(db_)) return;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace pelmora::server
