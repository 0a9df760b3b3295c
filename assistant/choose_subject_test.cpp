// Tests of choose subject.
#include <gtest/gtest.h>
