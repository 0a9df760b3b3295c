// WriteGroup: changes to one file that last together or not at all. Unlike LOGOUT it covers a
// single file, so it can run while a LOGOUT over other files is active on any thread.
//
//   WriteGroup group(steps);
//   if (!group.started()) return;        // the error is posted
//   ... ADD, PUT, DELETE on `steps` ...
//   if (!ok) return;                     // leaving the scope abandons every change
//   group.Commit();
#pragma once

#include "platform/core/error_state.h"
#include "platform/files/file.h"

namespace platform::files {

class [[nodiscard]] WriteGroup {
 public:
  explicit WriteGroup(File& file) : file_(file), open_(file.BeginGroup()) {}
  // Abandons a group not committed. The thread's error state stays what it was, so the
  // caller can still report the statement that made it give up.
  ~WriteGroup() {
    if (!open_) return;
    const Status before = ErrorCode() == 0
                              ? Status()
                              : Status::Error(ErrorCode(), Error(), FileError(), FileErrorCode());
    (void)file_.AbandonGroup();
    SetErrorState(before);
  }
  WriteGroup(const WriteGroup&) = delete;
  WriteGroup& operator=(const WriteGroup&) = delete;

  // Whether the group began; when not, the file's error state says why.
  bool started() const { return open_; }

  // Makes the changes last. False, with the error posted and every change undone, when they
  // cannot be made to last. Either way the group is over.
  bool Commit() {
    if (!open_) return false;
    open_ = false;
    return file_.CommitGroup();
  }

 private:
  File& file_;
  bool open_;
};

}  // namespace platform::files
