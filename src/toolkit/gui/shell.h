#pragma once
// Runs a command line as a separate process.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What actually runs the process; tests replace it to decide the exit status and the duration.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts the command; a command that cannot start ends at once with a non-zero status.
  virtual void Start(const std::string& commandLine) = 0;
  virtual bool IsRunning() = 0;
  // The exit status once the process has ended.
  virtual int ExitCode() = 0;
};

// Installs the maker of runners for every later Shell; an empty function restores the real
// one. Returns the previous maker.
using ProcessRunnerMaker = std::function<std::unique_ptr<ProcessRunner>()>;
ProcessRunnerMaker SetProcessRunnerForTesting(ProcessRunnerMaker maker);

class Shell {
 public:
  Shell();
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Only mode 2 is offered, in which Execute starts the command and returns at once; any other
  // throws std::invalid_argument.
  void Mode(std::int64_t mode);
  // -1: no time limit of the runner's own. Execute never waits, so there is nothing to limit.
  std::int64_t TimeOut = -1;

  // Starts the command line through the system's shell (sh -c, cmd /c) and returns.
  void Execute(const std::string& commandLine);
  bool IsRunning();
  // The exit status of the last command once it has ended (127 when it could not start).
  std::int64_t ErrorCode();

 private:
  std::unique_ptr<ProcessRunner> runner_;
};
