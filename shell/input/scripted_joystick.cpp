// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/input/scripted_joystick.h"

namespace input {

Status ScriptedJoystick::Open() {
  // Counted before the check, so failed attempts show too.
  ++opens_;
  if (!attached_) return status::kFail;
  open_ = true;
  lost_ = false;
  return status::kOk;
}

void ScriptedJoystick::Close() {
  // Closing when nothing is open isn't counted.
  if (open_) ++closes_;
  open_ = false;
  lost_ = false;
}

Status ScriptedJoystick::Poll() {
  ++polls_;
  if (!open_) return status::kFail;
  // The loss sticks: after replugging, polls still return kInputLost until Acquire or Open
  // succeeds.
  if (!attached_) lost_ = true;
  return lost_ ? kInputLost : status::kOk;
}

Status ScriptedJoystick::Acquire() {
  ++acquires_;
  if (!open_) return status::kFail;
  if (!attached_) return kInputLost;
  lost_ = false;
  return status::kOk;
}

Status ScriptedJoystick::GetState(JoystickState* state) {
  if (!open_ || !state) return status::kFail;
  // Unplugging shows here only once a poll has noticed it.
  if (lost_) return kInputLost;
  if (readFails_) return kReadFailed;
  *state = state_;
  return status::kOk;
}

}  // namespace input
