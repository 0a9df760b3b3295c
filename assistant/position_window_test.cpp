// Tests of position window.
#include <gtest/gtest.h>
