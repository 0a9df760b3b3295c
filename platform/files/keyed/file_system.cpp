#include "platform/files/keyed/file_system.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/error_codes.h"
#include "platform/core/error_state.h"
#include "platform/core/paths.h"
#include "platform/files/atomic_file.h"
#include "platform/files/keyed/sqlite_db.h"

namespace platform::files {
namespace {

constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};

Status ErrnoStatus(int error, const std::string& name) {
  const std::string message = name + ": " + std::strerror(error);
  int code = kFileSystemError;
  if (error == ENOENT) code = kFileNotFound;
  if (error == ENOTDIR) code = kPathNotFound;
  if (error == EACCES || error == EPERM || error == EROFS || error == EISDIR) code = kAccessDenied;
  return Status::Error(code, {}, message, std::to_string(error));
}

bool IsSqliteFile(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY);
  if (fd < 0) return false;
  char head[16];
  const ssize_t n = ::read(fd, head, sizeof head);
  ::close(fd);
  return n == static_cast<ssize_t>(sizeof head) &&
         std::string_view(head, sizeof head) == kSqliteMagic;
}

// Whether the database `db` holds is whole: every page of every table and index reads as one.
Status CheckWhole(sqlite3* db) {
  Result<keyed::Stmt> check = keyed::Prepare(db, "PRAGMA quick_check");
  if (!check.ok()) return check.status();
  const int rc = sqlite3_step(check.value().get());
  if (rc != SQLITE_ROW) return keyed::SqliteError(db, rc);
  const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.value().get(), 0));
  if (first != nullptr && std::string_view(first) == "ok") return Status();
  return Status::Error(kInvalidDataFile, {}, first != nullptr ? first : "damaged",
                       std::to_string(SQLITE_CORRUPT));
}

// A consistent image of a database, read through SQLite, which waits for a writer in another
// process and first rolls back a transaction that a crashed process left behind (when the
// file may be written: keyed::OpenForReading). 36 when the file is no whole database.
Result<std::string> DatabaseImage(const std::string& from) {
  Result<keyed::Db> source = keyed::OpenForReading(from);
  if (!source.ok()) return source.status();
  Result<keyed::Db> image = keyed::OpenDb(":memory:", SQLITE_OPEN_READWRITE);
  if (!image.ok()) return image.status();
  sqlite3_backup* backup =
      sqlite3_backup_init(image.value().get(), "main", source.value().get(), "main");
  if (!backup) {
    return keyed::SqliteError(image.value().get(), sqlite3_errcode(image.value().get()));
  }
  const int rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) return keyed::SqliteError(source.value().get(), rc);
  // The backup copies pages without reading them as tables: a page torn by a crash or a disk
  // comes over as it is, and only the check finds it.
  if (Status s = CheckWhole(image.value().get()); !s.ok()) return s;
  return keyed::Serialize(image.value().get());
}

Status CopyFile(const std::string& from, const std::string& to) {
  struct stat st;
  if (::stat(from.c_str(), &st) != 0) return ErrnoStatus(errno, from);
  if (S_ISDIR(st.st_mode)) return ErrnoStatus(EISDIR, from);
  const bool database = IsSqliteFile(from);
  if (database) {
    Result<std::string> image = DatabaseImage(from);
    if (image.ok()) return keyed::ReplaceDatabaseFile(to, image.value());
    // A damaged database (cut short, a page overwritten) is copied byte for byte: the copy is
    // all that is left of it. Any other failure (locked, not readable) is the answer.
    if (image.status().code() != kInvalidDataFile) return image.status();
  }
  Result<std::string> bytes = ReadWholeFile(from);
  if (!bytes.ok()) return bytes.status();
  if (database) return keyed::ReplaceDatabaseFile(to, bytes.value());
  return WriteFileAtomically(to, bytes.value());
}

Status RemoveFile(const std::string& name) {
  if (::unlink(name.c_str()) != 0) return ErrnoStatus(errno, name);
  // A keyed file's side files belong to it; left behind they would be read into a new file
  // of the same name.
  keyed::RemoveSideFiles(name);
  return Status();
}

}  // namespace

bool Exists(std::string_view name) {
  struct stat st;
  return ::stat(std::string(name).c_str(), &st) == 0;
}

bool Copy(File& file, std::string_view new_name) { return Copy(file.name(), new_name); }

bool Copy(std::string_view name, std::string_view new_name) {
  return SetErrorState(CopyFile(std::string(name), std::string(new_name)));
}

bool Remove(File& file) {
  if (file.is_open()) return SetErrorState(Status::Error(kFileAlreadyOpen));
  return Remove(file.name());
}

bool Remove(std::string_view name) { return SetErrorState(RemoveFile(std::string(name))); }

namespace {

std::string FullName(std::string_view name) {
  return name.starts_with('/') ? std::string(name) : JoinPath(LongPath(), name);
}

}  // namespace

std::string FileInMessage(std::string_view name) {
  return "|File:" + FullName(name) + FolderInMessage(name);
}

std::string FolderInMessage(std::string_view name) {
  const std::string folder = DirName(FullName(name));
  // A folder that is missing is another fault, which the error itself names.
  if (::access(folder.c_str(), W_OK) == 0 ||
      (errno != EACCES && errno != EROFS && errno != EPERM)) {
    return {};
  }
  return "|Folder:" + folder + " (cannot be written)";
}

}  // namespace platform::files
