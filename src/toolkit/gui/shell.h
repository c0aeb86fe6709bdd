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
  // Waits up to `milliseconds` (-1: no limit) for the end; false when it is still running.
  virtual bool WaitForEnd(int milliseconds) = 0;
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

  // 0: Execute waits for the end (at most TimeOut milliseconds when TimeOut >= 0);
  // 2: Execute starts the command and returns at once. Other modes throw std::invalid_argument.
  std::int64_t Mode() const { return mode_; }
  void Mode(std::int64_t mode);
  std::int64_t TimeOut = -1;

  // The command line runs through the system's shell (sh -c, cmd /c).
  void Execute(const std::string& commandLine);
  bool IsRunning();
  // The exit status of the last command once it has ended (127 when it could not start).
  std::int64_t ErrorCode();

 private:
  std::int64_t mode_ = 0;
  std::unique_ptr<ProcessRunner> runner_;
};
