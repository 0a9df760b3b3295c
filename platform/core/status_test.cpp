#include "platform/core/status.h"

#include <utility>

#include <gtest/gtest.h>

#include "platform/core/error_codes.h"

namespace platform {
namespace {

// Success carries nothing; a failure carries its code and texts through every copy and move,
// and a copy keeps them when the original is gone or replaced.
TEST(Status, CopiesAndMovesKeepWhatTheyCarry) {
  const Status ok;
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(ok.code(), 0);
  EXPECT_EQ(ok.text(), "");
  EXPECT_EQ(ok.file_error(), "");
  EXPECT_EQ(ok.file_error_code(), "");
  EXPECT_EQ(ok.ToString(), "OK");

  Status copy;
  {
    Status failed = Status::Error(kAccessDenied, {}, "denied by the OS", "13");
    copy = failed;
    Status moved = std::move(failed);
    EXPECT_EQ(moved.code(), kAccessDenied);
    moved = ok;  // a success over a failure
    EXPECT_TRUE(moved.ok());
    EXPECT_EQ(moved.file_error(), "");
  }
  EXPECT_FALSE(copy.ok());
  EXPECT_EQ(copy.code(), kAccessDenied);
  EXPECT_EQ(copy.text(), Status::Error(kAccessDenied).text());
  EXPECT_EQ(copy.file_error(), "denied by the OS");
  EXPECT_EQ(copy.file_error_code(), "13");

  Status again(copy);
  copy = Status::Error(kFileNotFound, "gone");  // a failure over a failure
  EXPECT_EQ(again.code(), kAccessDenied);
  EXPECT_EQ(copy.code(), kFileNotFound);
  EXPECT_EQ(copy.text(), "gone");
  EXPECT_EQ(copy.file_error(), "");
  copy = copy;  // NOLINT: assigning a status to itself keeps it
  EXPECT_EQ(copy.text(), "gone");
}

}  // namespace
}  // namespace platform
