/*
 * Counts nested BusyScopes in one file-wide depth: the first scope to open stamps the time and
 * runs the begin hook, and the last to close runs end. KeepResponsive runs its hook at most once
 * per 25 ms, and only while depth is above zero.
 */
#include "toolkit/busy.h"

#include <chrono>

namespace {

BusyHooks& Hooks() {
  static BusyHooks hooks;
  return hooks;
}

int depth = 0;
std::chrono::steady_clock::time_point lastResponsive;

// Often enough to keep drawing smoothly, seldom enough to cost nothing measurable.
constexpr std::chrono::milliseconds kResponsiveInterval{25};

void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

}  // namespace

void SetBusyHooks(BusyHooks hooks) { Hooks() = std::move(hooks); }

BusyScope::BusyScope() {
  if (depth++ == 0) {
    lastResponsive = std::chrono::steady_clock::now();
    Run(Hooks().begin);
  }
}

BusyScope::~BusyScope() {
  if (--depth == 0) Run(Hooks().end);
}

void BusyScope::KeepResponsive() {
  if (depth == 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastResponsive < kResponsiveInterval) return;
  lastResponsive = now;
  Run(Hooks().keepResponsive);
}

// Zeroing depth silences KeepResponsive and lets a BusyScope opened during the dialog run its own
// begin and end.
BusyScope::Pause::Pause() : pausedDepth_(depth) {
  if (pausedDepth_ == 0) return;
  depth = 0;
  Run(Hooks().end);
}

BusyScope::Pause::~Pause() {
  if (pausedDepth_ == 0) return;
  depth = pausedDepth_;
  lastResponsive = std::chrono::steady_clock::now();
  Run(Hooks().begin);
}
