// SPDX-License-Identifier: GPL-3.0-or-later
// 32-bit result codes: negative is failure, zero or positive is success.
#pragma once

#include <cstdint>
#include <utility>

using Status = int32_t;

constexpr Status MakeStatus(uint32_t bits) {
  return static_cast<Status>(bits);
}

namespace status {
constexpr Status kOk = 0;
constexpr Status kFalse = 1;  // success, but "no"
constexpr Status kFail = MakeStatus(0x80004005);
constexpr Status kInvalidArgument = MakeStatus(0x80070057);
constexpr Status kOutOfMemory = MakeStatus(0x8007000E);
constexpr Status kOutOfVideoMemory = MakeStatus(0x8876017C);
constexpr Status kNotAvailable = MakeStatus(0x8876086A);
constexpr Status kDeviceLost = MakeStatus(0x88760868);
constexpr Status kDeviceNotReset = MakeStatus(0x88760869);
constexpr Status kInvalidCall = MakeStatus(0x8876086C);

// The program's own codes.
constexpr Status kNoDirect3D = MakeStatus(0x82000001);
constexpr Status kNoCompatibleDevices = MakeStatus(0x82000003);
constexpr Status kNoWindowableDevices = MakeStatus(0x82000004);
constexpr Status kNoHardwareDevice = MakeStatus(0x82000005);
constexpr Status kMediaNotFound = MakeStatus(0x8200000B);
constexpr Status kResetFailed = MakeStatus(0x8200000C);
}  // namespace status

constexpr bool Failed(Status s) {
  return s < 0;
}
constexpr bool Succeeded(Status s) {
  return s >= 0;
}

// A value or the status that explains why there is none.
template <class T>
struct StatusOr {
  Status status = status::kFail;
  T value{};

  StatusOr(T v) : status(status::kOk), value(std::move(v)) {}  // NOLINT: implicit on purpose
  static StatusOr Error(Status s) {
    StatusOr r{T{}};
    r.status = s;
    return r;
  }
  bool ok() const { return Succeeded(status); }
};
