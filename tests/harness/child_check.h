#pragma once
// For a call that a fault in the code under test could turn into a stray memory access (an
// index past a bound, a count past its clamp): run it in a child process first and assert that
// it ends normally with the condition true. Such a fault then fails the test with a message
// instead of ending the whole test run, and the test goes on to the same call only when it is
// safe.
#include <gtest/gtest.h>

#include <cstdlib>

#define ASSERT_SAFELY(cond)                                                                    \
  ASSERT_EXIT(std::_Exit((cond) ? 0 : 1), ::testing::ExitedWithCode(0), "")                    \
      << "in a child process, " #cond " did not hold or the call crashed"
