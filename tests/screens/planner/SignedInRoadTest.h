#pragma once

#include "tests/screens/ScreenTree.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace pelmora::testing {

// The signed-in window on Home, for a road walked with the keyboard: what holds the keyboard, keys
// typed into it, and Tab until a named control holds it.
template <class Base = ::testing::Test>
class SignedInRoadTest : public Base {
 protected:
  void SetUp() override {
    userId = *tree.service.userIdOf(ScreenTree::kEmail);
    tree.launch();
    ASSERT_TRUE(tree.signInToHome());
  }

  QWidget* focused() const { return QApplication::focusWidget(); }
  std::string focusedName() const { return tree.focusedName(); }

  void type(const QString& text) const { tree.typeKeys(text); }
  bool tabTo(const std::string& name) const { return tree.tabTo(name); }

  ScreenTree tree;
  std::string userId;
};

}  // namespace pelmora::testing
