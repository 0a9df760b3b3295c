// Tests of window shapes.
#include <gtest/gtest.h>
