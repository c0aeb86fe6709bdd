#pragma once
// Stands in for the ping of the main window's connectivity probe: the test decides its exit status
// and how long it runs, and sees every command line it was given.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/gui/shell.h"

namespace test_support {

class ScriptedPing {
 public:
  // `exitCode` once ended; `running` (when set) keeps the process running while it returns true.
  explicit ScriptedPing(int exitCode = 0, std::function<bool()> running = {})
      : exitCode_(exitCode), running_(std::move(running)) {
    previous_ = SetProcessRunnerForTesting([this] { return std::make_unique<Runner>(*this); });
  }
  ~ScriptedPing() { SetProcessRunnerForTesting(previous_); }
  ScriptedPing(const ScriptedPing&) = delete;
  ScriptedPing& operator=(const ScriptedPing&) = delete;

  // Runs as the process starts.
  std::function<void()> onStart;
  std::vector<std::string> commands;

 private:
  class Runner : public ProcessRunner {
   public:
    explicit Runner(ScriptedPing& owner) : owner_(owner) {}
    void Start(const std::string& commandLine) override {
      owner_.commands.push_back(commandLine);
      if (owner_.onStart) owner_.onStart();
    }
    bool IsRunning() override { return owner_.running_ && owner_.running_(); }
    int ExitCode() override { return owner_.exitCode_; }

   private:
    ScriptedPing& owner_;
  };

  int exitCode_;
  std::function<bool()> running_;
  ProcessRunnerMaker previous_;
};

}  // namespace test_support
