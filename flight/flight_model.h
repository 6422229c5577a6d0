// SPDX-License-Identifier: GPL-3.0-or-later
// A rigid body in six degrees of freedom flown by the forces on its strips, its body, its
// propeller, gravity and the ground. Fixed steps of the program's clock, classic fourth-order
// Runge-Kutta: the same inputs give the same trajectory, bit for bit.
#pragma once

#include <cstdint>

#include "flight/aerofoil.h"
#include "flight/airframe.h"
#include "flight/flight_math.h"

namespace flight {

constexpr int kStepsPerSecond = 240;
constexpr double kStep = 1.0 / kStepsPerSecond;
constexpr double kGravity = 9.81;
constexpr double kAirDensity = 1.225;  // kg/m^3, sea level

// Pilot inputs, each -1..1 (throttle and brake 0..1). Positive aileron rolls right, positive
// elevator pitches the nose up, positive rudder yaws the nose right.
struct Controls {
  double aileron = 0, elevator = 0, rudder = 0;
  double throttle = 0;
  double brake = 0;
};

struct ControlLimits {
  double aileron = 0.35, elevator = 0.35, rudder = 0.45;  // rad of surface deflection
  double effectiveness = 0.5;  // change of angle of attack per radian of deflection
};

// World axes: y up, the ground at y = 0; positions in metres.
struct BodyState {
  Vec position;   // of the centre of gravity
  Vec velocity;   // world, m/s
  Quat attitude;  // body to world
  Vec rates;      // body axes, rad/s
};

struct Forces {
  Vec force;                  // world, N
  Vec torque;                 // body axes, N m, about the centre of gravity
  double lift = 0, drag = 0;  // aerodynamic force across and along the flight path, N
};

struct ModelOptions {
  AerofoilOptions aerofoil;
  ControlLimits limits;
  bool thrust = true;
  bool ground = true;
  bool downwash = true;       // the wing's downwash at the tail, 2 CL / (pi AR)
  double landingSpeed = 2.5;  // m/s down at touch-down that a landing allows
};

class FlightModel {
 public:
  FlightModel(const Airframe& airframe, const ModelOptions& options = {});

  // Standing on its wheels at `position` (x, z; y from the gear), nose along `heading` (rad
  // about world y from the -z direction), still.
  void PlaceOnGround(double x, double z, double heading);
  void SetState(const BodyState& state) {
    state_ = state;
    crashed_ = false;
  }

  void Step(const Controls& controls);

  const BodyState& state() const { return state_; }
  const Airframe& airframe() const { return airframe_; }
  bool crashed() const { return crashed_; }
  bool onGround() const { return onGround_; }
  double time() const { return double(steps_) / kStepsPerSecond; }
  double airspeed() const { return Length(state_.velocity); }
  // Kinetic (both kinds) plus potential energy, J.
  double Energy() const;
  Forces ForcesAt(const BodyState& s, const Controls& c) const;

 private:
  BodyState Derivative(const BodyState& s, const Controls& c) const;
  void CheckGround();

  Airframe airframe_;
  ModelOptions options_;
  Mat3 inverseInertia_;
  BodyState state_;
  bool crashed_ = false;
  bool onGround_ = false;
  uint64_t steps_ = 0;
};

}  // namespace flight
