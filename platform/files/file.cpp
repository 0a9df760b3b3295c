/*
 * Runs the runtime statements of a File as thin calls to its driver. Each statement first checks
 * the open state where the statement needs it. It then asks the driver and posts the driver's
 * Status through SetErrorState, answering that call's result. The default Driver methods answer a
 * not-supported file-system error, except for Buffer, Stream and Flush, which succeed doing
 * nothing, and the property hooks, which leave the work to File. Only the driver changes open_,
 * through set_open, so File relies on each driver's Open and Close to keep it true.
 */
#include "platform/files/file.h"

#include "platform/core/error_codes.h"
#include "platform/core/error_state.h"

namespace platform::files {
namespace {

Status NotSupported() {
  return Status::Error(kFileSystemError, {}, "not supported by this file driver");
}

}  // namespace

Status Driver::Create(File&) { return NotSupported(); }
Status Driver::Set(File&) { return NotSupported(); }
Status Driver::SetKey(File&, size_t, bool) { return NotSupported(); }
Status Driver::Next(File&) { return NotSupported(); }
Status Driver::Previous(File&) { return NotSupported(); }
Status Driver::Get(File&, size_t) { return NotSupported(); }
Status Driver::Reget(File&, std::string_view) { return NotSupported(); }
Result<std::string> Driver::Position(File&) { return NotSupported(); }
Status Driver::Add(File&) { return NotSupported(); }
Status Driver::Put(File&) { return NotSupported(); }
Status Driver::Delete(File&) { return NotSupported(); }
Result<int64_t> Driver::Records(File&) { return NotSupported(); }
// These succeed without effect, so these statements pass on a driver that has nothing to do for
// them.
Status Driver::Buffer(File&, int32_t, int32_t, int32_t, int32_t) { return Status(); }
Status Driver::Stream(File&) { return Status(); }
Status Driver::Flush(File&) { return Status(); }
Status Driver::BeginGroup(File&) { return NotSupported(); }
Status Driver::EndGroup(File&, bool) { return NotSupported(); }
// With handled false, File::GetProperty answers name, owner and field count itself, and gives an
// empty text for anything else.
std::string Driver::GetProperty(File&, int32_t, int32_t, bool& handled) {
  handled = false;
  return {};
}
Status Driver::SetProperty(File&, int32_t, int32_t, std::string_view, bool& handled) {
  handled = false;
  return Status();
}

File::File(FileDeclaration declaration, std::unique_ptr<Driver> driver)
    : decl_(std::move(declaration)), driver_(std::move(driver)) {}

// The Status is not posted, so destroying a file leaves the thread's error state unchanged.
File::~File() {
  // Closing at the end of the file's life is the runtime's too; its errors go nowhere.
  if (open_) (void)driver_->Close(*this);
}

// Every statement's bool is whatever SetErrorState answers for this Status.
bool File::Post(const Status& s) { return SetErrorState(s); }

bool File::Create() { return Post(driver_->Create(*this)); }

bool File::Open(uint32_t mode) {
  // A second Open fails here, before the driver is asked, so the driver never sees an already open
  // file.
  if (open_) return Post(Status::Error(kFileAlreadyOpen));
  return Post(driver_->Open(*this, mode));
}

bool File::Close() {
  // CLOSE of a file that is not open is no error.
  if (!open_) return Post(Status());
  return Post(driver_->Close(*this));
}

// Posts kFileNotOpen and returns before the driver is called, so drivers may assume the file is
// open.
#define PEX_REQUIRE_OPEN() \
  if (!open_) return Post(Status::Error(kFileNotOpen))

bool File::Set() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Set(*this));
}
bool File::SetKey(size_t key_index, bool from_buffer) {
  PEX_REQUIRE_OPEN();
  return Post(driver_->SetKey(*this, key_index, from_buffer));
}
bool File::Next() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Next(*this));
}
bool File::Previous() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Previous(*this));
}
bool File::Get(size_t key_index) {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Get(*this, key_index));
}
bool File::Reget(std::string_view position) {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Reget(*this, position));
}
bool File::Add() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Add(*this));
}
bool File::Put() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Put(*this));
}
bool File::Delete() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Delete(*this));
}
bool File::Buffer(int32_t pages, int32_t behind, int32_t ahead, int32_t timeout) {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Buffer(*this, pages, behind, ahead, timeout));
}
bool File::Stream() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Stream(*this));
}
bool File::Flush() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->Flush(*this));
}

bool File::BeginGroup() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->BeginGroup(*this));
}

bool File::CommitGroup() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->EndGroup(*this, /*commit=*/true));
}

bool File::AbandonGroup() {
  PEX_REQUIRE_OPEN();
  return Post(driver_->EndGroup(*this, /*commit=*/false));
}

#undef PEX_REQUIRE_OPEN

// An error answers an empty text, so the caller must check the error state to tell a failure from
// an empty position.
std::string File::Position() {
  if (!open_) {
    Post(Status::Error(kFileNotOpen));
    return {};
  }
  Result<std::string> r = driver_->Position(*this);
  Post(r.status());
  return r.ok() ? r.value() : std::string();
}

// An error answers 0, so a count of 0 is only trustworthy when the error state shows success.
int64_t File::Records() {
  if (!open_) {
    Post(Status::Error(kFileNotOpen));
    return 0;
  }
  Result<int64_t> r = driver_->Records(*this);
  Post(r.status());
  return r.ok() ? r.value() : 0;
}

// Needs no open file and posts nothing. It is a no-op for a file without fields or without a
// record buffer.
void File::Clear() {
  if (decl_.layout && decl_.record) ClearRecord(*decl_.layout, decl_.record);
}

std::string File::GetProperty(int32_t prop, int32_t index) {
  bool handled = false;
  std::string value = driver_->GetProperty(*this, prop, index, handled);
  if (handled) return value;
  switch (prop) {
    case kPropName:
      return name();
    case kPropOwner:
      return decl_.owner;
    case kPropFieldCount:
      return std::to_string(FieldCount());
    default:
      return {};
  }
}

// Only a driver-handled property posts its Status. The fallback cases post nothing, so they leave
// the previous error state as it was.
void File::SetProperty(int32_t prop, std::string_view value, int32_t index) {
  bool handled = false;
  Status s = driver_->SetProperty(*this, prop, index, value, handled);
  if (handled) {
    Post(s);
    return;
  }
  switch (prop) {
    case kPropName:
      decl_.name = value;
      break;
    case kPropOwner:
      decl_.owner = value;
      break;
    default:
      break;  // unknown properties are ignored, as the runtime does
  }
}

}  // namespace platform::files
