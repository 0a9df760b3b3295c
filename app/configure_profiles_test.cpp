// The profiles window in the running program, opened from the main configuration window.
#include <gtest/gtest.h>

#include "app/app_test_support.h"
