/*
 * Checks that a key is news once until ResetNotices, and that TakeNotices empties the list yet
 * leaves raised keys known, so raising one again still returns false.
 */
#include <gtest/gtest.h>

#include "engine/notices.h"

TEST(Notices, EachKeyIsRaisedOncePerRunAndTakenInOrder) {
  eng::ResetNotices();
  EXPECT_TRUE(eng::RaiseNotice("savefail"));
  EXPECT_TRUE(eng::RaiseNotice("progressreset"));
  EXPECT_FALSE(eng::RaiseNotice("savefail"));  // the disk failing again is not news
  EXPECT_EQ(eng::TakeNotices(), (std::vector<std::string>{"savefail", "progressreset"}));
  EXPECT_TRUE(eng::TakeNotices().empty());
  EXPECT_FALSE(eng::RaiseNotice("savefail"));
  eng::ResetNotices();
  EXPECT_TRUE(eng::RaiseNotice("savefail"));
  eng::ResetNotices();
}
