// FailingDriver: for tests, a driver that passes every statement on to the driver it wraps and
// makes one chosen call fail, for what no real file does on demand: a disk that fills up at
// the third ADD, a process killed in the middle of a write group.
//
//   auto driver = std::make_unique<FailingDriver>(MakeKeyedDriver());
//   FailingDriver& faults = *driver;  // the File owns the driver; borrow it while the File lives
//   File steps(std::move(declaration), std::move(driver));
//   faults.FailNth(FailingDriver::Op::kAdd, 3, Status::Error(90, {}, "disk full"));
//   faults.OnNth(FailingDriver::Op::kAdd, 200, [] { ::raise(SIGKILL); return Status(); });
#pragma once

#include <array>
#include <cassert>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/core/status.h"
#include "platform/files/file.h"
#include "platform/files/file_test_support.h"

namespace platform::files {

// A file over it cannot take part in a LOGOUT (48): the transaction needs the keyed driver
// itself. Write groups pass through.
class FailingDriver final : public ForwardingDriverForTest {
 public:
  // The calls that can be made to fail. kCommitGroup is EndGroup with commit: a failure there
  // abandons the group in the wrapped driver first, as a commit that cannot be done leaves
  // no change. An abandoning EndGroup always goes through.
  enum class Op { kOpen, kGet, kNext, kPrevious, kAdd, kPut, kDelete, kBeginGroup, kCommitGroup };
  // Runs first, in place of the call: a failure it answers is the call's answer; OK lets the
  // call go through after all.
  using Hook = std::function<Status()>;

  explicit FailingDriver(std::unique_ptr<Driver> inner)
      : ForwardingDriverForTest(std::move(inner)) {}

  // The `n`-th call of `op` from now on (1: the next one) answers `failure` instead of
  // reaching the wrapped driver; the calls before and after it go through. Replaces what was
  // set for `op` before. REQUIRES: n >= 1, !failure.ok().
  void FailNth(Op op, int n, Status failure) {
    assert(!failure.ok());
    OnNth(op, n, [failure = std::move(failure)] { return failure; });
  }
  // The same, running `hook` at the `n`-th call.
  void OnNth(Op op, int n, Hook hook) {
    assert(n >= 1);
    std::lock_guard lock(mutex_);
    slots_[Index(op)].countdown = n;
    slots_[Index(op)].hook = std::move(hook);
  }
  // Nothing set for `op` any more.
  void Disarm(Op op) {
    std::lock_guard lock(mutex_);
    slots_[Index(op)].countdown = 0;
    slots_[Index(op)].hook = nullptr;
  }
  // The calls of `op` since the driver was made, the failed ones included.
  int calls(Op op) const {
    std::lock_guard lock(mutex_);
    return slots_[Index(op)].calls;
  }

  Status Open(File& f, uint32_t mode) override {
    return Run(Op::kOpen, [&] { return inner().Open(f, mode); });
  }
  Status Get(File& f, size_t key) override {
    return Run(Op::kGet, [&] { return inner().Get(f, key); });
  }
  Status Next(File& f) override {
    return Run(Op::kNext, [&] { return inner().Next(f); });
  }
  Status Previous(File& f) override {
    return Run(Op::kPrevious, [&] { return inner().Previous(f); });
  }
  Status Add(File& f) override {
    return Run(Op::kAdd, [&] { return inner().Add(f); });
  }
  Status Put(File& f) override {
    return Run(Op::kPut, [&] { return inner().Put(f); });
  }
  Status Delete(File& f) override {
    return Run(Op::kDelete, [&] { return inner().Delete(f); });
  }
  Status BeginGroup(File& f) override {
    return Run(Op::kBeginGroup, [&] { return inner().BeginGroup(f); });
  }
  Status EndGroup(File& f, bool commit) override {
    if (!commit) return inner().EndGroup(f, false);
    if (std::optional<Status> fault = Intercept(Op::kCommitGroup)) {
      (void)inner().EndGroup(f, false);  // ignoring its errors on purpose: the fault is the answer
      return std::move(*fault);
    }
    return inner().EndGroup(f, true);
  }

 private:
  static constexpr size_t kOps = static_cast<size_t>(Op::kCommitGroup) + 1;
  static size_t Index(Op op) { return static_cast<size_t>(op); }

  struct Slot {
    int calls = 0;
    int countdown = 0;  // 0: nothing set; else the calls to go until the set one
    Hook hook;
  };

  template <class Call>
  Status Run(Op op, Call&& call) {
    if (std::optional<Status> fault = Intercept(op)) return std::move(*fault);
    return call();
  }

  // Counts the call; the failure it answers instead of going through, if any.
  std::optional<Status> Intercept(Op op) {
    Hook hook;
    {
      std::lock_guard lock(mutex_);
      Slot& slot = slots_[Index(op)];
      ++slot.calls;
      if (slot.countdown == 0 || --slot.countdown > 0) return std::nullopt;
      hook = std::move(slot.hook);
      slot.hook = nullptr;
    }
    // Outside the lock: the hook may use the file, and so this driver, again.
    Status s = hook();
    if (s.ok()) return std::nullopt;
    return s;
  }

  // A test may set faults from its own thread while the file is used on another.
  mutable std::mutex mutex_;
  std::array<Slot, kOps> slots_;
};

}  // namespace platform::files
