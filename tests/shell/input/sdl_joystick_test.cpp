// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL joystick backend against SDL's virtual joystick: the real device path without a
// device or a display.
#include "shell/input/sdl/sdl_joystick.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

// Drives the backend through Open, Poll, GetState, Acquire and Close while the tests plug in, move
// and unplug a virtual SDL device. SetUp creates the backend before anything is attached and skips
// unless SDL then counts no joysticks. Attach records the device in index and handle, which Move
// and Detach use. TearDown runs after a skip too, so it releases just what those two fields still
// hold.
class SdlJoystickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    joystick = input::SdlJoystick::Create();
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    // Only our virtual device counts; a machine with a real one cannot run this test.
    SDL_JoystickUpdate();
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
  }
  void TearDown() override {
    if (handle) SDL_JoystickClose(handle);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }

  // Plugs in a virtual two-axis controller and keeps a handle for moving its axes.
  void Attach() {
    index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    handle = SDL_JoystickOpen(index);
    ASSERT_NE(handle, nullptr) << SDL_GetError();
  }
  // The handle is closed before its device goes; null and -1 then keep TearDown from releasing
  // either twice and let a test call Attach again.
  void Detach() {
    SDL_JoystickClose(handle);
    handle = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    index = -1;
  }
  void Move(Sint16 x, Sint16 y) {
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle, 0, x), 0);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(handle, 1, y), 0);
  }

  std::unique_ptr<input::SdlJoystick> joystick;
  int index = -1;
  SDL_Joystick* handle = nullptr;
};

TEST_F(SdlJoystickTest, NoDeviceMeansOpenFails) {
  EXPECT_TRUE(Failed(joystick->Open()));
  EXPECT_FALSE(joystick->IsOpen());
  EXPECT_TRUE(Failed(joystick->Poll()));
  input::JoystickState state;
  EXPECT_TRUE(Failed(joystick->GetState(&state)));
}

// Each expected value is the raw one plus 32768: -3000 becomes 29768, 12000 becomes 44768, and the
// ends land on 0 and 65535.
TEST_F(SdlJoystickTest, ReadsTheAxesRescaledTo0To65535) {
  Attach();
  ASSERT_EQ(joystick->Open(), status::kOk);
  struct Case {
    Sint16 x, y;
    int32_t expectedX, expectedY;
  } cases[] = {
      {-32768, 32767, 0, 65535},
      {0, 0, 32768, 32768},
      {-3000, 12000, 29768, 44768},
  };
  for (const Case& c : cases) {
    // SDL applies a virtual axis value at its next joystick update, so Poll has to come between
    // the move and the read.
    Move(c.x, c.y);
    ASSERT_EQ(joystick->Poll(), status::kOk);
    input::JoystickState state;
    ASSERT_EQ(joystick->GetState(&state), status::kOk);
    EXPECT_EQ(state.x, c.expectedX);
    EXPECT_EQ(state.y, c.expectedY);
  }
}

TEST_F(SdlJoystickTest, UnpluggedIsLostAndPluggedBackIsFoundAgain) {
  Attach();
  ASSERT_EQ(joystick->Open(), status::kOk);
  Detach();
  EXPECT_EQ(joystick->Poll(), input::kInputLost);
  input::JoystickState state;
  EXPECT_EQ(joystick->GetState(&state), input::kInputLost);
  // Nothing to acquire: an answer at once, not a wait.
  EXPECT_EQ(joystick->Acquire(), input::kInputLost);
  // Losing the device does not close the backend, so Acquire is enough once a device is back, with
  // no second Open.
  EXPECT_TRUE(joystick->IsOpen());

  Attach();
  Move(32767, -32768);
  ASSERT_EQ(joystick->Acquire(), status::kOk);
  ASSERT_EQ(joystick->Poll(), status::kOk);
  ASSERT_EQ(joystick->GetState(&state), status::kOk);
  EXPECT_EQ(state.x, 65535);
  EXPECT_EQ(state.y, 0);

  joystick->Close();
  EXPECT_FALSE(joystick->IsOpen());
  EXPECT_TRUE(Failed(joystick->Poll()));
}

TEST_F(SdlJoystickTest, ADeviceWithOneAxisCannotBeRead) {
  // Attached directly because Attach asks for two axes; handle stays null, so TearDown only
  // detaches.
  index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 1, 0, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  ASSERT_EQ(joystick->Open(), status::kOk);
  ASSERT_EQ(joystick->Poll(), status::kOk);
  input::JoystickState state;
  EXPECT_EQ(joystick->GetState(&state), input::kReadFailed);
}

}  // namespace
