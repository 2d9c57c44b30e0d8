/*
 * Gives physics tests short builders for boxes, spheres and bodies, plus a log of what the engine
 * reports about contacts. A test adds its colliders first, then a body or a log, and steps the
 * engine. Each log writes into one recorder shared by the whole fixture, so the order of reports
 * across objects can be checked as one list.
 */
#pragma once

#include <functional>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace physics_test {

using namespace platform;

/// Records every contact report of its object as "<frame>: <object> <event> <other object>".
class ContactLog : public Component {
 public:
  // Must be set before the first report, since Add uses it without a check; PhysicsFixture::Log
  // does so.
  testing_support::Recorder* recorder = nullptr;
  // Hooks run after their event is recorded, so one that destroys objects still leaves its own
  // line ahead of what it causes.
  std::function<void(Collider&)> onEnter, onStay;
  std::function<void(const Collision&)> onCollision;

  void OnTriggerEnter(Collider& other) override {
    Add("enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay(Collider& other) override {
    Add("stay", other);
    if (onStay) onStay(other);
  }
  void OnTriggerExit(Collider& other) override { Add("exit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    Add("collision", *collision.collider);
    if (onCollision) onCollision(collision);
  }

 private:
  void Add(const char* event, Collider& other) {
    recorder->Add(std::to_string(engine().FrameCount()) + ": " + gameObject().Name() + " " + event + " " +
                  other.gameObject().Name());
  }
};

/// One fixed step per frame, so frame numbers count physics steps.
class PhysicsFixture : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Frame numbers in the log can stand for steps only while the fixed step equals the frame
    // time.
    engine().SetFixedDeltaTime(kFrame);
  }

  PhysicsWorld& world() { return engine().Physics(); }

  GameObject* Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false) {
    GameObject* o = Create(name);
    o->transform().SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }
  GameObject* Sphere(const std::string& name, const Vec3& position, float radius, bool trigger = false) {
    GameObject* o = Create(name);
    o->transform().SetPosition(position);
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetTrigger(trigger);
    return o;
  }
  // Gravity is off unless asked for, so a body without a push stays where it was put.
  Rigidbody* Body(GameObject* o, bool kinematic, bool gravity = false) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
  }
  ContactLog* Log(GameObject* o) {
    auto* log = o->AddComponent<ContactLog>();
    log->recorder = &events_;
    return log;
  }
  const std::vector<std::string>& Events() const { return events_.Events(); }

  testing_support::Recorder events_;
};

}  // namespace physics_test
