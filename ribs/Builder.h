#pragma once

#include <memory>

namespace pelmora {

class Buildable {
 public:
  virtual ~Buildable() = default;
};

class Dependency {
 public:
  virtual ~Dependency() = default;
};

class EmptyDependency : public virtual Dependency {};

// Builds one unit from its parent's dependency.
template <class D>
class Builder : public Buildable {
 public:
  explicit Builder(std::shared_ptr<D> dependency) : dependency_(std::move(dependency)) {}
  const std::shared_ptr<D>& dependency() const { return dependency_; }

 private:
  std::shared_ptr<D> dependency_;
};

// What a unit makes of its parent's dependency; the dependency of the unit's children.
template <class D>
class Component : public virtual Dependency {
 public:
  explicit Component(std::shared_ptr<D> dependency) : dependency_(std::move(dependency)) {}
  const std::shared_ptr<D>& dependency() const { return dependency_; }

 private:
  std::shared_ptr<D> dependency_;
};

class EmptyComponent : public EmptyDependency {};

}  // namespace pelmora
