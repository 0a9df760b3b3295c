// For tests: "Elsewhere", a plain window of a thread of its own, which the user can activate
// to take the activation from a window under test, and close with its close box.
#pragma once

#include "platform/ui/structure.h"
#include "platform/ui/thread.h"
#include "platform/ui/window.h"

namespace platform::testing {

inline constexpr ui::WindowStructure kElsewhereWindow{
    "test$elsewhere", "ELSEWHERE", ui::WindowKind::kPlain, "Elsewhere", {300, 200, 80, 40}, {}};

// Opens kElsewhereWindow on a new runtime thread, which waits for input until it closes.
// REQUIRES: called on a runtime thread.
inline void StartWindowElsewhere() {
  ui::Start([] {
    ui::Window other(kElsewhereWindow);
    other.Open();
    while (other.Accept()) {
    }
  });
}

}  // namespace platform::testing
