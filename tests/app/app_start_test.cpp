// SPDX-License-Identifier: GPL-3.0-or-later
// The program created headless: the window, device and start-up state it ends in.
#include <gtest/gtest.h>

#include "tests/app/app_fixture.h"

namespace {

using AppStart = AppFixture;

TEST_F(AppStart, CreateOpensTheWindowWithTheDeviceAndThePaintCursor) {
  ASSERT_EQ(CreateApp(), status::kOk);
  EXPECT_TRUE(ws.IsWindow(app->window));
  ASSERT_NE(device(), nullptr);
  EXPECT_GT(W(), 0);
  EXPECT_GT(H(), 0);
  EXPECT_NE(app->paintCursor, platform::CursorHandle::None);
  EXPECT_EQ(app->appActive, 1);
  EXPECT_EQ(app->frameReady, 1);
}

}  // namespace
