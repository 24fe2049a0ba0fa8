/*
 * Each Recording…Delegate implements one screen's delegate contract by appending a line to the
 * shared Calls list for every call it receives. A test drives a view holder, then checks which
 * calls arrived and how often. Where the contract passes a plain value (a tab position, an item
 * id), the value joins the line. Submitted forms are kept whole in a separate forms vector, and
 * the call line holds only the bare name. No delegate passes a call on or answers it.
 */
#pragma once

// Delegates that write down what a view holder sent them, as short lines ("openLogin",
// "didSelect home", "didSubmit a@b.c"); never a password.

#include "features/household/crash/CrashContracts.h"
#include "features/household/landing/LandingContracts.h"
#include "features/household/login/LoginContracts.h"
#include "features/household/main/MainContracts.h"
#include "features/household/sidemenu/SideMenuContracts.h"
#include "features/household/signup/SignUpContracts.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pelmora::testing {

// The record all the delegates share: lines in arrival order with duplicates kept, so a call made
// twice appears twice.
class Calls {
 public:
  void add(std::string call) { calls.push_back(std::move(call)); }
  // Only exact matches count: after add("didSelect home"), count("didSelect") is 0, because the
  // argument is part of the line.
  std::size_t count(const std::string& call) const {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
  }
  std::vector<std::string> calls;
};

class RecordingLandingDelegate final : public LandingViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  void openSignUp() override { add("openSignUp"); }
  void openLogin() override { add("openLogin"); }
  void didCloseLogin() override { add("didCloseLogin"); }
  void didCloseSignUp() override { add("didCloseSignUp"); }
};

class RecordingLoginDelegate final : public LoginViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  // Every "didSubmit" line gets one entry in forms, so forms[k] is the form sent with the k-th
  // submit.
  void didSubmit(const LoginViewModel& form) override {
    add("didSubmit");
    forms.push_back(form);
  }
  void didTapBack() override { add("didTapBack"); }
  std::vector<LoginViewModel> forms;
};

class RecordingSignUpDelegate final : public SignUpViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  void didSubmitSignUp(const SignUpViewModel& form) override {
    add("didSubmitSignUp");
    forms.push_back(form);
  }
  void didTapBack() override { add("didTapBack"); }
  std::vector<SignUpViewModel> forms;
};

class RecordingMainDelegate final : public MainViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  void didTripleShake() override { add("didTripleShake"); }
  // The position is written in decimal after a space, so didChooseTab(2) records "didChooseTab 2".
  void didChooseTab(std::size_t position) override { add("didChooseTab " + std::to_string(position)); }
};

class RecordingSideMenuDelegate final : public SideMenuViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  void didSelect(const std::string& itemId) override { add("didSelect " + itemId); }
};

class RecordingCrashDelegate final : public CrashViewDelegate, public Calls {
 public:
  void didAppear() override { add("didAppear"); }
  void willDisappear() override { add("willDisappear"); }
  void didTapImOk() override { add("didTapImOk"); }
  void didTapCrashButOk() override { add("didTapCrashButOk"); }
  void didTapNeedHelp() override { add("didTapNeedHelp"); }
  void didTapImSafe() override { add("didTapImSafe"); }
};

}  // namespace pelmora::testing
