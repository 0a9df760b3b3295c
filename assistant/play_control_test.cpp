// Tests of play control.
#include <gtest/gtest.h>
