/*
 * Runs command lines through the system shell in a QProcess runner, or in a runner from a maker
 * that tests install. Shell polls the runner for its running state and exit status.
 */
#include "toolkit/gui/shell.h"

#include <QProcess>
#include <stdexcept>

namespace {

// The exit status a shell gives a command it cannot run.
constexpr int kCannotStart = 127;

class QtProcessRunner : public ProcessRunner {
 public:
  void Start(const std::string& commandLine) override {
    const QString command = QString::fromStdString(commandLine);
#ifdef Q_OS_WIN
    process_.setProgram(QStringLiteral("cmd.exe"));
    process_.setNativeArguments(QStringLiteral("/c ") + command);
#else
    process_.setProgram(QStringLiteral("/bin/sh"));
    process_.setArguments({QStringLiteral("-c"), command});
#endif
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start();
    // A start that fails or times out marks the runner, which then reports not running and status
    // 127.
    if (!process_.waitForStarted()) failedToStart_ = true;
  }

  bool IsRunning() override {
    if (failedToStart_) return false;
    // Polls for the end without blocking, so a wait loop needs no event processing of its own.
    if (process_.state() != QProcess::NotRunning) process_.waitForFinished(0);
    return process_.state() != QProcess::NotRunning;
  }

  int ExitCode() override {
    if (failedToStart_) return kCannotStart;
    // A crashed process reports -1 instead of its exit code.
    if (process_.exitStatus() == QProcess::CrashExit) return -1;
    return process_.exitCode();
  }

 private:
  QProcess process_;
  bool failedToStart_ = false;
};

ProcessRunnerMaker& RunnerMaker() {
  static ProcessRunnerMaker maker;
  return maker;
}

}  // namespace

ProcessRunnerMaker SetProcessRunnerForTesting(ProcessRunnerMaker maker) {
  // The old maker is returned so that a test can put it back.
  ProcessRunnerMaker previous = std::move(RunnerMaker());
  RunnerMaker() = std::move(maker);
  return previous;
}

Shell::Shell() = default;
Shell::~Shell() = default;

void Shell::Mode(std::int64_t mode) {
  // Mode 2 is accepted without being stored, since it is the only behaviour Execute has.
  if (mode != 2) throw std::invalid_argument("Shell mode " + std::to_string(mode) + " is not supported");
}

void Shell::Execute(const std::string& commandLine) {
  if (RunnerMaker()) {
    // Each Execute makes a new runner, and replacing runner_ destroys the previous one.
    runner_ = RunnerMaker()();
  } else {
    runner_ = std::make_unique<QtProcessRunner>();
  }
  runner_->Start(commandLine);
}

bool Shell::IsRunning() { return runner_ && runner_->IsRunning(); }

std::int64_t Shell::ErrorCode() {
  // Gives 0 before any Execute and while the command still runs.
  if (!runner_ || runner_->IsRunning()) return 0;
  return runner_->ExitCode();
}
