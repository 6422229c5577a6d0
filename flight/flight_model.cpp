// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/flight_model.h"

#include <algorithm>
#include <cmath>

namespace flight {
namespace {

// Moves a rigid aircraft through time: ForcesAt sums the loads on a given state, Derivative turns
// them into rates of change, and Step blends four such evaluations into the next state_. Loads are
// gathered in body axes about the centre of gravity; the force is turned to world axes at the end,
// while the torque stays in body axes. ForcesAt and Derivative are const and work on the state
// passed in, so trial states leave state_ untouched. CheckGround then judges the new state, and
// once crashed_ is set Step does nothing until PlaceOnGround or SetState clears it.
constexpr double kWheelSpring = 0.015;  // m of compression that carries a third of the weight
constexpr double kWheelDamping = 0.6;   // of critical
constexpr double kRollingFriction = 0.04;
constexpr double kBrakeFriction = 0.5;
constexpr double kSideFriction = 0.7;
constexpr double kSkidFriction = 0.4;
constexpr double kSlipSpeed = 0.3;    // m/s of sliding at which friction is fully developed
constexpr double kSteerAngle = 0.35;  // rad of wheel turn at full rudder
constexpr double kBodyAxialDrag = 0.12;
constexpr double kBodyCrossflowDrag = 1.1;

Vec ControlDeflections(const Controls& c) {
  return {c.aileron, c.elevator, c.rudder};
}

// The attitude is summed component by component like the vectors, so the result drifts off unit
// length; Step normalises the finished state, not the trial ones.
BodyState Add(const BodyState& s, const BodyState& d, double h) {
  BodyState r;
  r.position = s.position + d.position * h;
  r.velocity = s.velocity + d.velocity * h;
  r.attitude = {s.attitude.w + d.attitude.w * h, s.attitude.x + d.attitude.x * h,
                s.attitude.y + d.attitude.y * h, s.attitude.z + d.attitude.z * h};
  r.rates = s.rates + d.rates * h;
  return r;
}

}  // namespace

FlightModel::FlightModel(const Airframe& airframe, const ModelOptions& options)
    : airframe_(airframe), options_(options), inverseInertia_(Inverse(airframe.inertia)) {}

void FlightModel::PlaceOnGround(double x, double z, double heading) {
  state_ = BodyState{};
  state_.attitude = Quat::FromAxisAngle({0, 1, 0}, heading);
  // Level the wheels on the ground: a taildragger sits tail down.
  const Vec* front = nullptr;
  const Vec* back = nullptr;
  for (const Contact& c : airframe_.contacts) {
    // A contact that steers counts as gear even without a wheel, here and in CheckGround's limits,
    // though ForcesAt then gives it skid friction.
    if (!c.wheel && !c.steers) continue;
    if (!front || c.position.z < front->z) front = &c.position;
    if (!back || c.position.z > back->z) back = &c.position;
  }
  // Turning about x by this angle brings both supports to one height: a tail support 0.15 m higher
  // and 0.8 m behind gives about 0.185 rad, nose up. Supports not separated along z leave the
  // plane level.
  if (front && back && back->z - front->z > 1e-6) {
    const double pitch = std::atan2(back->y - front->y, back->z - front->z);
    // Multiplied on the right, so the pitch is about the plane's own x axis and the heading is
    // kept.
    state_.attitude = state_.attitude * Quat::FromAxisAngle({1, 0, 0}, pitch);
  }
  double bottom = 0;
  for (const Contact& c : airframe_.contacts)
    if (c.wheel || c.steers) bottom = std::min(bottom, state_.attitude.Rotate(c.position).y);
  // The lowest gear point starts 5 mm below the ground (0.015 / 3), so ForcesAt finds it in
  // contact from the first step.
  state_.position = {x, -bottom - kWheelSpring / 3, z};
  crashed_ = false;
  steps_ = 0;
}

double FlightModel::Energy() const {
  const Vec& w = state_.rates;
  const double rotational = 0.5 * Dot(w, airframe_.inertia * w);
  return 0.5 * airframe_.mass * Dot(state_.velocity, state_.velocity) + rotational +
         airframe_.mass * kGravity * state_.position.y;
}

// The order of the parts matters: the wing strips come first because the tail needs their lift,
// and lift and drag are split off before thrust and ground loads join the sum.
Forces FlightModel::ForcesAt(const BodyState& s, const Controls& c) const {
  Forces out;
  const Mat3 toWorld = s.attitude.ToMatrix();
  const Mat3 toBody = toWorld.Transposed();
  const Vec bodyVelocity = toBody * s.velocity;
  Vec force;  // body axes
  Vec torque;
  const Vec deflection = ControlDeflections(c);
  const ControlLimits& lim = options_.limits;

  // The wing's lift coefficient, for the downwash it sends to the tail.
  double wingLift = 0, wingArea = 0;
  const double airspeed = Length(bodyVelocity);
  auto stripForce = [&](const Strip& strip, double downwash, double* cl) {
    // Rotation gives each strip its own wind; in a roll the descending wing meets air from below,
    // which is what damps the roll.
    const Vec local = bodyVelocity + Cross(s.rates, strip.quarterChord);
    const Vec wind = -local;
    // The flow in the plane of the section: the spanwise part makes no lift.
    const Vec flow = wind - strip.span * Dot(wind, strip.span);
    const double along = Dot(flow, strip.chordwise), across = Dot(flow, strip.normal);
    const double speed2 = along * along + across * across;
    // Without flow there is no direction to divide out below; the strip gives no force and the
    // caller's cl keeps its value.
    if (speed2 < 1e-12) return Vec{};
    double alpha = std::atan2(across, along) + strip.incidence - strip.zeroLiftAngle - downwash;
    double d = 0;
    switch (strip.control) {
      case Control::Aileron:
        d = deflection.x * lim.aileron;
        break;
      case Control::Elevator:
        d = deflection.y * lim.elevator;
        break;
      case Control::Rudder:
        d = deflection.z * lim.rudder;
        break;
      case Control::None:
        break;
    }
    // A deflection acts as a shift in angle of attack: full elevator with the default limits is
    // 0.35 * 0.5 = 0.175 rad.
    alpha += strip.controlSign * lim.effectiveness * d;
    const Coefficients k = SectionCoefficients(alpha, strip.aspectRatio, options_.aerofoil);
    if (cl) *cl = k.lift;
    const double speed = std::sqrt(speed2);
    const Vec dragDir = flow / speed;
    // Lift across the flow, towards the normal's side for positive lift.
    const Vec liftDir = Normalized(Cross(strip.span, dragDir)) *
                        (Dot(Cross(strip.span, dragDir), strip.normal) >= 0 ? 1.0 : -1.0);
    const double q = 0.5 * kAirDensity * speed2 * strip.chord * strip.width;
    return liftDir * (q * k.lift) + dragDir * (q * k.drag);
  };
  for (const Strip& strip : airframe_.strips) {
    if (strip.role != SurfaceRole::Wing) continue;
    double cl = 0;
    const Vec f = stripForce(strip, 0, &cl);
    wingLift += cl * strip.chord * strip.width;
    wingArea += strip.chord * strip.width;
    force += f;
    torque += Cross(strip.quarterChord, f);
  }
  double downwash = 0;
  if (options_.downwash && wingArea > 0 && !airframe_.strips.empty()) {
    const double ar = airframe_.strips.front().aspectRatio;
    // The lift coefficient is averaged by strip area. At 0.5 with aspect ratio 6, the stabiliser's
    // angle of attack drops by 1 / (6 pi), about 0.053 rad.
    downwash = 2 * (wingLift / wingArea) / (M_PI * ar);
  }
  for (const Strip& strip : airframe_.strips) {
    if (strip.role == SurfaceRole::Wing) continue;
    const Vec f = stripForce(strip, strip.role == SurfaceRole::Stab ? downwash : 0, nullptr);
    force += f;
    torque += Cross(strip.quarterChord, f);
  }
  // The fuselage: drag along its axis, crossflow drag across it.
  if (!options_.aerofoil.noDrag && airspeed > 1e-9) {
    const Vec wind = -bodyVelocity;
    const double q = 0.5 * kAirDensity;
    const Body& b = airframe_.body;
    // v * |v| squares the speed but keeps its sign, so the drag follows the wind from either side.
    // This axial part adds no torque.
    force += Vec{0, 0, wind.z * std::abs(wind.z)} * (q * kBodyAxialDrag * b.frontalArea);
    const Vec side = Vec{wind.x * std::abs(wind.x), 0, 0} * (q * kBodyCrossflowDrag * b.sideArea);
    const Vec plan = Vec{0, wind.y * std::abs(wind.y), 0} * (q * kBodyCrossflowDrag * b.planArea);
    force += side + plan;
    torque += Cross(b.sideCentre, side) + Cross(b.planCentre, plan);
  }
  // Aerodynamic force split along and across the flight path, for the lift over drag.
  if (airspeed > 1e-9) {
    const Vec path = bodyVelocity / airspeed;
    out.drag = -Dot(force, path);
    // What remains after removing the drag is a length, so lift is not negative and includes any
    // side force.
    out.lift = Length(force + path * out.drag);
  }
  // The propeller pulls along the nose, less as the plane outruns its pitch.
  if (options_.thrust && c.throttle > 0) {
    const double forward = -bodyVelocity.z;
    // Thrust falls linearly to zero at pitchSpeed: half that speed leaves half the static thrust.
    // Moving backwards gives no more than the static value.
    const double t = c.throttle * airframe_.staticThrust *
                     std::max(0.0, 1 - std::max(0.0, forward) / airframe_.pitchSpeed);
    const Vec thrust{0, 0, -t};
    force += thrust;
    torque += Cross(airframe_.thrustPoint, thrust);
  }
  // The ground pushes back on every point below it.
  if (options_.ground) {
    for (const Contact& contact : airframe_.contacts) {
      const Vec at = s.position + toWorld * contact.position;
      if (at.y >= 0) continue;
      const Vec pointVelocity = s.velocity + toWorld * Cross(s.rates, contact.position);
      const double third = airframe_.mass * kGravity / 3;
      const double k = third / kWheelSpring;
      // Critical damping for a third of the mass on this spring is 2 * sqrt(k * m / 3); for 1 kg,
      // k is 218 N/m and cdamp about 10.2 N s/m.
      const double cdamp = kWheelDamping * 2 * std::sqrt(k * airframe_.mass / 3);
      // Clamped at zero because a contact rebounding fast would otherwise be pulled down by the
      // damping term.
      const double normal = std::max(0.0, -at.y * k - pointVelocity.y * cdamp);
      Vec f{0, normal, 0};
      // Friction in the ground plane: rolling and braking along the wheel, grip across it.
      Vec heading = toWorld * Vec{0, 0, -1};
      if (contact.steers && contact.wheel) {
        // A wheel behind the centre of gravity turns the opposite way, so right rudder yaws the
        // nose right with either a nose or a tail wheel.
        const double steer = -c.rudder * kSteerAngle * (contact.position.z < 0 ? 1 : -1);
        heading = Quat::FromAxisAngle({0, 1, 0}, steer).Rotate(heading);
      }
      // Flattened so that friction stays horizontal when the nose is pitched.
      heading.y = 0;
      heading = Normalized(heading);
      const Vec sideways = Cross({0, 1, 0}, heading);
      const double vAlong = Dot(pointVelocity, heading), vSide = Dot(pointVelocity, sideways);
      // The ramp avoids a force that flips sign at full size around zero speed: sliding at 0.15
      // m/s gets half the friction, 0.3 m/s or more all of it.
      auto grip = [](double v) { return std::clamp(v / kSlipSpeed, -1.0, 1.0); };
      if (contact.wheel) {
        const double mu = kRollingFriction + c.brake * kBrakeFriction;
        f -= heading * (mu * normal * grip(vAlong));
        f -= sideways * (kSideFriction * normal * grip(vSide));
      } else {
        f -= heading * (kSkidFriction * normal * grip(vAlong));
        f -= sideways * (kSkidFriction * normal * grip(vSide));
      }
      const Vec bodyF = toBody * f;
      force += bodyF;
      torque += Cross(contact.position, bodyF);
    }
  }
  // Gravity acts at the centre of gravity, so it adds no torque.
  out.force = toWorld * force + Vec{0, -kGravity * airframe_.mass, 0};
  out.torque = torque;
  return out;
}

// The returned BodyState holds rates of change, not a state: velocity in position, acceleration in
// velocity, and so on, ready for Add.
BodyState FlightModel::Derivative(const BodyState& s, const Controls& c) const {
  const Forces f = ForcesAt(s, c);
  BodyState d;
  d.position = s.velocity;
  d.velocity = f.force / airframe_.mass;
  const Quat w{0, s.rates.x, s.rates.y, s.rates.z};
  // The rates are in body axes, so their quaternion multiplies on the right.
  const Quat q = s.attitude * w;
  d.attitude = {0.5 * q.w, 0.5 * q.x, 0.5 * q.y, 0.5 * q.z};
  const Vec momentum = airframe_.inertia * s.rates;
  // Euler's equation in rotating axes: the cross product is the gyroscopic term, without which a
  // free spin about a non-principal axis would not conserve angular momentum.
  d.rates = inverseInertia_ * (f.torque - Cross(s.rates, momentum));
  return d;
}

// Classic Runge-Kutta with the controls held for the whole step: the slopes at the start, twice at
// the middle and at the end are weighted 1/6, 1/3, 1/3 and 1/6.
void FlightModel::Step(const Controls& controls) {
  if (crashed_) return;
  const BodyState& s = state_;
  const BodyState k1 = Derivative(s, controls);
  const BodyState k2 = Derivative(Add(s, k1, kStep / 2), controls);
  const BodyState k3 = Derivative(Add(s, k2, kStep / 2), controls);
  const BodyState k4 = Derivative(Add(s, k3, kStep), controls);
  BodyState next = s;
  next = Add(next, k1, kStep / 6);
  next = Add(next, k2, kStep / 3);
  next = Add(next, k3, kStep / 3);
  next = Add(next, k4, kStep / 6);
  next.attitude = next.attitude.Normalized();
  state_ = next;
  ++steps_;
  CheckGround();
}

void FlightModel::CheckGround() {
  // Recomputed from scratch each step, unlike crashed_, which is only ever set here.
  onGround_ = false;
  if (!options_.ground) return;
  const Mat3 toWorld = state_.attitude.ToMatrix();
  for (const Contact& contact : airframe_.contacts) {
    const Vec at = state_.position + toWorld * contact.position;
    if (at.y >= 0) continue;
    onGround_ = onGround_ || contact.wheel;
    const Vec v = state_.velocity + toWorld * Cross(state_.rates, contact.position);
    // A wheel takes a landing; any other part only a gentle touch.
    const double allowed = contact.wheel || contact.steers ? options_.landingSpeed : 1.0;
    const double deep = contact.wheel || contact.steers ? 0.2 : 0.05;
    // Only downward speed counts, so a contact moving up passes this test; the depth limit still
    // catches one that is far below the ground.
    if (-v.y > allowed || -at.y > deep) crashed_ = true;
  }
}

}  // namespace flight
